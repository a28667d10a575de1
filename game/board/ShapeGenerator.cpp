/*
 * Picks the three pieces of the next deal and returns their cells strings. The constructor settles
 * the mode once, from the lucky flag or from shouldGenerateComboShape, and generateShapes then
 * runs the matching strategy. Weighted draws turn catalogue entries into tickets whose weight
 * follows the group's curve at the current deal count. The combo strategy is greedy: it settles
 * one piece per pass, and m_best and m_bestBoard carry the set and its resulting board into the
 * next pass. Entries travel as plain pointers into the shared catalogue, which must stay unchanged
 * until their strings are copied out.
 */
#include "game/board/ShapeGenerator.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "game/board/FillData.h"
#include "game/board/ShapeData.h"
#include "game/board/Shuffle.h"
#include "game/classic/StateManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Entries of this group and above stay out of the weighted draws and of the fit and misfit picks.
// The combo search walks the whole catalogue, so it can still deal them.
constexpr int kComboOnlyGroup = 16;
constexpr int kSingleCellGroup = 1;
constexpr int kLargestPieceGroup = 9;

const std::vector<ShapeItemConfig>& catalogue() {
    return ShapeConfig::shared()->getShapes();
}

/// Truncation toward zero, clamped so a wild curve cannot overflow the conversion.
int truncateWeight(float value) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends here
    // instead of reaching the cast.
    if (!(value > static_cast<float>(INT_MIN)))
        return INT_MIN;
    // As a float, INT_MAX rounds up to 2147483648, so the largest value that gets past this test
    // is 2147483520, which fits an int.
    if (!(value < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(value);
}

// Without saved data the defaults of GeneratorInputs stand: score 0 and deal count 1.
GeneratorInputs savedInputs() {
    GeneratorInputs inputs;
    if (SavedData* saved = StateManager::shared()->getSavedData()) {
        inputs.savedScore = saved->score;
        inputs.dealCount = saved->shapeRound;
    }
    return inputs;
}

}  // namespace

int getGenerateChance(int group, int n) {
    const auto& curves = ShapeConfig::shared()->getGroupConfig(group);
    if (curves.empty())
        return 0;
    const double x = curves.front().x;
    const double y = curves.front().y;
    const float phase = static_cast<float>(0.3 * n);
    const float c = static_cast<float>(x + y * (0.1 * n + std::cos(static_cast<double>(phase))));
    // A falling curve is floored at weight 100, so its group never drops out of the draw. With x =
    // 2 and y = -1, deal 10 gives c = 1.98999 and weight 198, while deal 30 gives c = -0.09 and
    // therefore 100. A curve with y of 0 or more has no floor and may yield 0 or less.
    if (y < 0.0 && c < 1.0f)
        return 100;
    return truncateWeight(c * 100.0f);
}

const ShapeItemConfig* randomShapeFromTickets(const std::vector<Ticket>& tickets) {
    // 64 bits, because a single weight may already be clamped to INT_MAX and several of them would
    // overflow an int.
    std::int64_t sum = 0;
    for (const auto& ticket : tickets) {
        if (ticket.weight > 0)
            sum += ticket.weight;
    }
    if (sum <= 0)
        return nullptr;
    // Weights 100, 0 and 50 sum to 150: draws 1 to 100 take the first ticket, 101 to 150 the
    // third. Both loops must skip the same tickets, or the running weight would no longer end at
    // the sum.
    const std::int64_t draw = engine::Random::shared()->uniformInt(1, sum);
    std::int64_t running = 0;
    for (const auto& ticket : tickets) {
        if (ticket.weight <= 0)
            continue;
        running += ticket.weight;
        if (running >= draw)
            return ticket.shape;
    }
    return nullptr;
}

// Parses the cells string anew on every call; a null entry counts as 0 blocks.
int getBlockCount(const ShapeItemConfig* shape) {
    return shape ? ShapeData(shape->cells).getBlockCount() : 0;
}

int getCurrentDiffLevel() {
    return 15;
}

ShapeGenerator::ShapeGenerator(FillData* board, bool lucky) : ShapeGenerator(board, lucky, savedInputs()) {}

// The mode test in the body reads m_board and m_inputs, so both have to be set in the initializer
// list. The bad-luck mode is never chosen here.
ShapeGenerator::ShapeGenerator(FillData* board, bool lucky, GeneratorInputs inputs)
    : m_board(board), m_inputs(std::move(inputs)) {
    if (lucky) {
        m_mode = kLucky;
    } else {
        m_mode = shouldGenerateComboShape() ? kCombo : kNormal;
    }
}

// A function-local static, so the pointer stays valid beside the pointers into the catalogue and
// can be compared or dealt like them.
const ShapeItemConfig* ShapeGenerator::singleCell() {
    static const ShapeItemConfig kSingle{"1", kSingleCellGroup};
    return &kSingle;
}

std::vector<const ShapeItemConfig*> ShapeGenerator::singleCells() const {
    return {singleCell(), singleCell(), singleCell()};
}

const ShapeItemConfig* ShapeGenerator::randomShapeOrSingle() const {
    const ShapeItemConfig* shape = randomShape();
    if (shape)
        return shape;
    engine::log("[ShapeGenerator]: ERROR: no catalogue entry can be drawn; dealing a single cell");
    return singleCell();
}

std::chrono::nanoseconds ShapeGenerator::now() const {
    return m_inputs.steadyClock ? m_inputs.steadyClock() : engine::Clock::shared()->steadyNow();
}

// A null pick is dropped, not replaced, so fewer than three strings come back when a lucky or
// bad-luck pick finds nothing with weight.
std::vector<std::string> ShapeGenerator::generateShapes() {
    std::vector<const ShapeItemConfig*> shapes;
    switch (m_mode) {
        case kLucky:
            shapes = generateLuckyShapes();
            break;
        case kBadLuck:
            shapes = generateBadLuckShapes();
            break;
        case kCombo:
            shapes = generateComboShapes();
            break;
        default:
            shapes = generateNormalShapes();
            break;
    }
    std::vector<std::string> cells;
    for (const auto* shape : shapes) {
        if (shape)
            cells.push_back(shape->cells);
    }
    return cells;
}

// The gates run in order: no board or an easy blank count rules the combo deal out, a score below
// 1500 forces it, and only then does chance decide. That last step draws a fresh random number on
// each call, so asking again may give an answer that differs from m_mode.
bool ShapeGenerator::shouldGenerateComboShape() const {
    if (!m_board)
        return false;
    if (ShapeConfig::isEasyBlankLimit(m_board->getBlank()))
        return false;
    if (m_inputs.savedScore < 1500)
        return true;
    const Config& rule = ShapeConfig::shared()->getRule1();
    const double n = m_inputs.dealCount;
    // A percentage that moves with the logarithm of the deal count: x = 20 and y = 5 give 20 at
    // deal 1, where the logarithm is 0, and about 31.5 at deal 10.
    const auto chance = static_cast<float>(static_cast<double>(rule.x) + static_cast<double>(rule.y) * std::log(n));
    const double u = engine::Random::shared()->canonical53() * 100.0;
    return u < static_cast<double>(chance);
}

std::vector<Ticket> ShapeGenerator::collectTickets(const std::function<bool(const ShapeItemConfig&)>& filter) const {
    std::vector<Ticket> tickets;
    for (const auto& entry : catalogue()) {
        if (!filter(entry))
            continue;
        // A group without a curve, or a curve that weighs nothing, cannot take part in a draw.
        const int weight = getGenerateChance(entry.group, m_inputs.dealCount);
        if (weight <= 0)
            continue;
        // The ticket points at the catalogue's own element; the loop must keep iterating by
        // reference, or the pointer would dangle.
        tickets.push_back({&entry, weight});
    }
    return tickets;
}

const ShapeItemConfig* ShapeGenerator::randomShape() const {
    return randomShapeFromTickets(collectTickets([](const ShapeItemConfig& e) { return e.group < kComboOnlyGroup; }));
}

const ShapeItemConfig* ShapeGenerator::randomShapeDataByLevel(int level) const {
    return randomShapeFromTickets(collectTickets([level](const ShapeItemConfig& e) { return e.group == level; }));
}

// A set passes with at least three non-null entries, the first three not all of one group, at most
// one piece of group 9 and at least one piece that fits. Outside lucky mode it also needs 9 blocks
// in total: 4 + 3 + 1 is refused, 4 + 4 + 1 passes.
bool ShapeGenerator::isValidShapes(const std::vector<const ShapeItemConfig*>& shapes) const {
    if (shapes.size() < 3)
        return false;
    if (std::any_of(shapes.begin(), shapes.end(), [](const ShapeItemConfig* s) { return s == nullptr; }))
        return false;
    if (shapes[0]->group == shapes[1]->group && shapes[1]->group == shapes[2]->group)
        return false;
    int largest = 0;
    int blocks = 0;
    for (const auto* shape : shapes) {
        if (shape->cells.empty())
            return false;
        if (shape->group == kLargestPieceGroup)
            ++largest;
        blocks += getBlockCount(shape);
    }
    if (largest > 1)
        return false;
    if (m_mode != kLucky && blocks < 9)
        return false;
    return hasShapeCanPlace(shapes);
}

// Each piece is tried alone on the present board, and one that fits is enough. It does not show
// that the other two can follow.
bool ShapeGenerator::hasShapeCanPlace(const std::vector<const ShapeItemConfig*>& shapes) const {
    if (!m_board)
        return false;
    return std::any_of(shapes.begin(), shapes.end(), [this](const ShapeItemConfig* shape) {
        return shape && m_board->canPlaceShape(ShapeData(shape->cells));
    });
}

std::vector<const ShapeItemConfig*> ShapeGenerator::generateNormalShapes() {
    // Weights depend only on the group and the deal count, which do not change during a deal, so
    // one ticket list serves every redraw.
    const auto tickets = collectTickets([](const ShapeItemConfig& e) { return e.group < kComboOnlyGroup; });
    if (tickets.empty()) {
        engine::log("[ShapeGenerator]: ERROR: the catalogue offers no entry to draw; dealing single cells");
        return singleCells();
    }
    std::vector<const ShapeItemConfig*> shapes;
    for (int draw = 0; draw < kMaxNormalDraws; ++draw) {
        shapes.clear();
        for (int slot = 0; slot < 3; ++slot) shapes.push_back(randomShapeFromTickets(tickets));
        if (isValidShapes(shapes))
            return shapes;
    }
    engine::log("[ShapeGenerator]: no valid set after %d draws", kMaxNormalDraws);
    // After the last draw the set may break the group or block-count rules, but it is still dealt
    // if one of its pieces fits. Otherwise single cells are dealt, which need only one free cell
    // each.
    if (shapes.size() == 3 && hasShapeCanPlace(shapes))
        return shapes;
    return singleCells();
}

// Leaves both boards as they are; only the counters are cleared.
void ShapeGenerator::initParameter(Parameter& record) {
    record.allClear = 0;
    record.maxLines = 0;
    record.firstLines = 0;
    record.cellCount = 0;
}

// The first pass tries every entry in slot 0 on the present board, and runComboPass then does the
// same for slots 1 and 2 on the best board so far. This costs three walks over the catalogue
// instead of one over every combination of three, but an early choice is never taken back.
std::vector<const ShapeItemConfig*> ShapeGenerator::generateComboShapes() {
    ENGINE_CHECK(m_board, "ShapeGenerator", "combo search without a board", singleCells());
    const auto start = now();
    const ParameterWeight weight = ShapeConfig::getEasyWeight();
    m_bestScore = INT_MAX;
    const auto& shapes = catalogue();
    if (shapes.size() < 2) {
        engine::log("[ShapeGenerator]: the catalogue holds %zu entries, too few for the combo search", shapes.size());
        return generateNormalShapes();
    }
    // Slots 1 and 2 start with the catalogue's second entry as a placeholder, hence the size check
    // above. The placeholders are copied into m_best with the first piece, so a slot whose pass is
    // not run or finds no placement deals that entry.
    std::vector<const ShapeItemConfig*> trial(3, &shapes[1]);
    Parameter record;
    record.startBoard = m_board->getFillBit();
    for (const auto& entry : shapes) {
        // iteratorEdge writes into the record it is given, so the counters are cleared for each
        // entry; otherwise one entry's lines would count towards the next one's score.
        record.allClear = 0;
        record.maxLines = 0;
        record.firstLines = 0;
        trial[0] = &entry;
        record.board = m_board->getFillBit();
        iteratorEdge(trial, record, 0, 1, weight);
    }
    // Without a first placement there is no trial set to build on.
    if (!m_best.empty()) {
        runComboPass(1, record, weight);
        // The clock is read only between the passes; a pass that has begun is not cut short.
        if ((now() - start).count() <= kComboBudgetNs)
            runComboPass(2, record, weight);
    }
    while (m_best.size() < 3) m_best.push_back(randomShapeOrSingle());
    // The passes fill the slots in search order; after the shuffle a tray slot no longer tells
    // which piece was planned first.
    engine::ProcessShuffleEngine::shared()->shuffle(m_best);
    return m_best;
}

// Works on copies of m_bestBoard and m_best taken before the loop, because iteratorEdge overwrites
// both at each improvement and later entries must still start from the previous pass's result. The
// best score starts over, since a board with one more piece may well score worse than the one
// before and would otherwise never be accepted.
void ShapeGenerator::runComboPass(int slot, Parameter& record, const ParameterWeight& weight) {
    record.board = m_bestBoard;
    m_bestScore = INT_MAX;
    m_lastScore = INT_MAX;
    std::vector<const ShapeItemConfig*> trial = m_best;
    for (const auto& entry : catalogue()) {
        record.allClear = 0;
        record.maxLines = 0;
        record.firstLines = 0;
        trial[static_cast<std::size_t>(slot)] = &entry;
        iteratorEdge(trial, record, slot, slot + 1, weight);
    }
}

// Tries every free position of the piece at depth and recurses with the resulting board; at
// endDepth it scores that board instead. The combo passes use endDepth = depth + 1, so each call
// places one piece and then scores it. Results are left in m_best, m_bestBoard and the two score
// members.
void ShapeGenerator::iteratorEdge(std::vector<const ShapeItemConfig*> trial, Parameter& record, int depth, int endDepth,
                                  const ParameterWeight& weight) {
    if (depth >= endDepth) {
        const int score = calculateEdge(record, weight);
        // Strictly lower, so among equal scores the placement found first is kept.
        if (score < m_bestScore) {
            m_bestScore = score;
            m_lastScore = score;
            m_best = trial;
            m_bestBoard = record.board;
        }
        return;
    }
    if (trial.empty() || depth < 0 || static_cast<std::size_t>(depth) >= trial.size())
        return;
    if (m_sparseGuard == 3 && record.board.count() < 3) {
        m_sparseGuard = depth;
        return;
    }
    const ShapeItemConfig* shape = trial[static_cast<std::size_t>(depth)];
    if (!shape || shape->group == kSingleCellGroup)
        return;

    const ShapeData piece(shape->cells);
    // A piece without blocks would "fit" everywhere and be dealt as an empty slot.
    if (piece.getBlockCount() == 0)
        return;
    record.cellCount = piece.getBlockCount();
    const BoardBits mask = piece.getShapeBit();
    // The mask has the piece at cell (0, 0), and shifting it by x + 10·y moves it to column x, row
    // y: (2, 4) is a shift of 42. A piece 3 wide gets x from 0 to 7; one wider or taller than 10
    // gets no position at all.
    for (int x = 0; x <= 10 - piece.getWidth(); ++x) {
        for (int y = 0; y <= 10 - piece.getHeight(); ++y) {
            const BoardBits placed = mask >> (x + 10 * y);
            if ((placed & record.board).any())
                continue;
            // Each position works on its own copy, so the next one starts again from the board
            // without this piece.
            Parameter child = record;
            // The piece is already known to lie on free cells. If it also touches a cell filled at
            // the start of the deal, an earlier piece's clear must have opened that cell; other
            // positions are passed over in this mode.
            if (weight.clearingOnly && depth != 0 && (placed & record.startBoard).none())
                continue;
            child.board = child.board | placed;
            const int lines = m_board->checkFillNum(child.board);
            if (lines == 0) {
                const std::int64_t score = calculateEdge(child, weight);
                // Skips a position whose score is less than 5 away from the last one noted: after
                // 100, scores 96 to 104 are dropped while 95 and 105 go on. Only positions that
                // complete no line are filtered this way.
                if (m_lastScore - 5 < score && score < m_lastScore + 5)
                    continue;
                m_lastScore = score;
                if (weight.clearingOnly)
                    continue;
                iteratorEdge(trial, child, depth + 1, endDepth, weight);
                continue;
            }
            // Cleared only after checkFillNum has counted, since the full lines are gone
            // afterwards.
            child.board = m_board->clearFill(child.board);
            if (depth == 0)
                record.firstLines = lines;
            const int left = m_board->calculateShapeNoClearCount(child.board, placed);
            if (left == 0) {
                record.maxLines = std::max(record.maxLines, lines);
                iteratorEdge(trial, child, depth + 1, endDepth, weight);
                break;  // the whole piece cleared: the rest of this column is not tried
            }
            iteratorEdge(trial, child, depth + 1, endDepth, weight);
        }
    }
}

int ShapeGenerator::calculateEdge(const Parameter& record, const ParameterWeight& weight) const {
    // Counts, for each side, the blocks whose neighbour there is empty. A lone block in mid-board
    // has four such edges, two side by side have six, and a block in a corner has two.
    const BoardBits board = record.board;
    // A neighbour off the board counts as covered, so each shifted board is widened by the border it lacks.
    const int top = (board & ~((board >> 10) | kTopRowMask)).count();
    const int bottom = (board & ~((board << 10) | kBottomRowMask)).count();
    // A shift by one carries the last column of a row into the first column of the next; the
    // column mask covers exactly those cells, so rows do not leak into each other.
    const int left = (board & ~((board >> 1) | kLeftColumnMask)).count();
    const int right = (board & ~((board << 1) | kRightColumnMask)).count();
    const float edges =
        weight.rightEdgeWeight * static_cast<float>(right) + weight.bottomEdgeWeight * static_cast<float>(bottom) +
        weight.leftEdgeWeight * static_cast<float>(left) + weight.topEdgeWeight * static_cast<float>(top) -
        weight.maxLinesWeight * static_cast<float>(record.maxLines) -
        weight.firstLinesWeight * static_cast<float>(record.firstLines) -
        weight.allClearWeight * static_cast<float>(record.allClear);
    // The line rewards lie inside the scaled part and the piece size outside it. With scale 10,
    // edge weights of 1, a cell weight of 2, four exposed edges and a piece of 4 cells, the score
    // is 40 - 8 = 32.
    const float score =
        static_cast<float>(weight.scale) * edges - weight.cellCountWeight * static_cast<float>(record.cellCount);
    return truncateWeight(score);
}

// Tests against a bare bit board and needs no FillData. A piece without blocks overlaps nothing
// and therefore counts as fitting.
bool ShapeGenerator::canPlaceShape(const ShapeData& piece, const BoardBits& board) {
    const BoardBits mask = piece.getShapeBit();
    for (int x = 0; x <= 10 - piece.getWidth(); ++x) {
        for (int y = 0; y <= 10 - piece.getHeight(); ++y) {
            if (((mask >> (x + 10 * y)) & board).none())
                return true;
        }
    }
    return false;
}

// Three independent picks: they may repeat, and each fits the present board by itself, not
// necessarily after the others.
std::vector<const ShapeItemConfig*> ShapeGenerator::generateLuckyShapes() {
    return {findShapeCanPlace(), findShapeCanPlace(), findShapeCanPlace()};
}

std::vector<const ShapeItemConfig*> ShapeGenerator::generateBadLuckShapes() {
    const ShapeItemConfig* misfit = findBadLuckShapes();
    if (!misfit)
        return generateNormalShapes();
    // The set does not go through isValidShapes, and randomShape may leave a null that
    // generateShapes drops.
    std::vector<const ShapeItemConfig*> shapes{misfit, findShapeCanPlace(), randomShape()};
    zorvan::shuffle(shapes.begin(), shapes.end());
    return shapes;
}

// Picks evenly among the fitting entries, ignoring the curve weights. When nothing fits, or there
// is no board, it falls back to a weighted draw from one random group of 1 to 4, which is null if
// that group has no weight.
const ShapeItemConfig* ShapeGenerator::findShapeCanPlace() const {
    std::vector<const ShapeItemConfig*> fitting;
    for (const auto& entry : catalogue()) {
        if (entry.group < kComboOnlyGroup && m_board && m_board->canPlaceShape(ShapeData(entry.cells))) {
            fitting.push_back(&entry);
        }
    }
    if (fitting.empty())
        return randomShapeDataByLevel(static_cast<int>(engine::Random::shared()->uniformInt(1, 4)));
    const auto pick = engine::Random::shared()->uniformInt(0, static_cast<std::int64_t>(fitting.size()) - 1);
    return fitting[static_cast<std::size_t>(pick)];
}

// An even pick among the entries that fit nowhere; null when all of them fit or there is no board,
// which sends the caller to the normal deal.
const ShapeItemConfig* ShapeGenerator::findBadLuckShapes() const {
    std::vector<const ShapeItemConfig*> misfits;
    for (const auto& entry : catalogue()) {
        if (entry.group < kComboOnlyGroup && m_board && !m_board->canPlaceShape(ShapeData(entry.cells))) {
            misfits.push_back(&entry);
        }
    }
    if (misfits.empty())
        return nullptr;
    const auto pick = engine::Random::shared()->uniformInt(0, static_cast<std::int64_t>(misfits.size()) - 1);
    return misfits[static_cast<std::size_t>(pick)];
}

// Keeps the entries that share the highest line count, starting at 3 so that lesser clears are
// ignored. Counts of 2, 3, 3 and 4 leave only the last entry; without a candidate the result is a
// weighted draw.
const ShapeItemConfig* ShapeGenerator::findComboShape() const {
    std::vector<const ShapeItemConfig*> bestEntries;
    int bestLines = 3;
    for (const auto& entry : catalogue()) {
        if (entry.group > kLargestPieceGroup || !m_board)
            continue;
        const int lines = m_board->calculateMaxClearLineCount(ShapeData(entry.cells));
        if (lines < bestLines)
            continue;
        if (lines > bestLines && !bestEntries.empty())
            bestEntries.clear();
        bestLines = lines;
        bestEntries.push_back(&entry);
    }
    if (bestEntries.empty())
        return randomShape();
    const auto pick = engine::Random::shared()->uniformInt(0, static_cast<std::int64_t>(bestEntries.size()) - 1);
    return bestEntries[static_cast<std::size_t>(pick)];
}

std::string ShapeGenerator::getDebugInfo() const {
    const int n = m_inputs.dealCount;
    std::string text = "round : " + std::to_string(n) + "\n";
    const auto tickets = collectTickets([](const ShapeItemConfig& e) { return e.group < kComboOnlyGroup; });
    std::int64_t total = 0;
    for (const auto& ticket : tickets) total += ticket.weight;
    char line[64];
    for (const auto& entry : catalogue()) {
        if (entry.group >= kComboOnlyGroup)
            continue;
        // Matches collectTickets, which leaves out entries without weight, so the printed shares
        // add up to 100 apart from rounding.
        const int weight = std::max(0, getGenerateChance(entry.group, n));
        const double share = total > 0 ? 100.0 * weight / static_cast<double>(total) : 0.0;
        std::snprintf(line, sizeof line, " : %.2f%%\n", share);
        text += entry.cells + line;
    }
    const Config& rule = ShapeConfig::shared()->getRule1();
    // Shows the bare chance from the rule; the blank and score gates of shouldGenerateComboShape
    // are not reflected.
    std::snprintf(line, sizeof line, "combo : %.2f%%\n", rule.x + rule.y * std::log(static_cast<double>(n)));
    text += line;
    return text;
}
