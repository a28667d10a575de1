// Small scenes drawn by the software renderer and compared with reference pictures in reference/.
// Run with TARNESK_UPDATE_REFERENCES=1 to write the pictures anew (then look at them before keeping).

#include "engine/render/SoftwareRenderer.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GLView.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RenderFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Color4F;
using engine::Size;
using engine::Vec2;

constexpr int kSide = 64;
// A difference of 6 passes and 7 fails, see compare().
constexpr int kTolerance = 6;  // per channel: room for a rounding step, never for a misplaced edge

class SoftwareRendererTest : public testing_support::EngineTest {
protected:
    // The director owns the renderer once it is moved in, and m_renderer only borrows it. It must
    // not be used after another renderer, or null, has been installed.
    void SetUp() override {
        EngineTest::SetUp();
        director()->setHeadlessVisibleSize(Size(kSide, kSide));
        auto renderer = std::make_unique<engine::SoftwareRenderer>();
        m_renderer = renderer.get();
        director()->setFrameRenderer(std::move(renderer));
    }

    /// A picture file in the writable directory, returned as a texture.
    engine::Texture2D* picture(const std::string& name, int w, int h, const testing_support::PixelFunction& pixel) {
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value
        // and so can't stand in a function that returns one.
        EXPECT_TRUE(testing_support::writePng(writableDir() / name, w, h, pixel));
        return engine::TextureCache::shared()->addImage(name);
    }
    /// Four quadrants, red, green, blue and white, so turns and flips show.
    engine::Texture2D* quadrants(const std::string& name, int w, int h) {
        // Rows in the upper half are red on the left and green on the right, rows in the lower
        // half blue and white. A 40 by 24 picture changes colour at column 20 and row 12.
        return picture(name, w, h, [w, h](int x, int y) -> std::uint32_t {
            if (y < h / 2)
                return x < w / 2 ? 0xe03020ffu : 0x30c040ffu;
            return x < w / 2 ? 0x3050e0ffu : 0xffffffffu;
        });
    }

    /// A skeleton of one bone at the middle that turns from 0 to 90 degrees over a second, holding a
    /// bar from its origin to the right.
    engine::SkeletonAnimation* addArm(engine::Scene* scene) {
        // The attachment is centred 12 to the right of the bone and is 24 wide, so it runs from 12
        // - 12 = 0 to 12 + 12 = 24 and turns about its left end.
        testing_support::writeTextFile(writableDir() / "spine/arm.json", R"({
          "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 32, "y": 32}],
          "slots": [{"name": "arm", "bone": "arm", "attachment": "bar"}],
          "skins": [{"name": "default", "attachments": {"arm": {"bar": {"x": 12, "width": 24, "height": 8}}}}],
          "animations": {"swing": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}}}
        })");
        // The region takes columns 2 to 25 and rows 2 to 9 of the 32 by 16 page. The quadrants
        // meet at column 16 and row 8, so the bar shows parts of all four colours and a flipped or
        // shifted region would be noticed.
        testing_support::writeTextFile(writableDir() / "spine/arm.atlas",
                                       "\narm.png\nsize: 32,16\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                                       "bar\n  rotate: false\n  xy: 2, 2\n  size: 24, 8\n  orig: 24, 8\n");
        // The page picture has to be written before the skeleton is created, since loading the
        // atlas looks for it.
        quadrants("spine/arm.png", 32, 16);
        auto* arm = engine::SkeletonAnimation::createWithJsonFile("spine/arm.json", "spine/arm.atlas");
        EXPECT_NE(arm, nullptr);
        // EXPECT_NE does not stop the function, so this return keeps a failed load from being
        // dereferenced.
        if (!arm)
            return nullptr;
        arm->setAnimation(0, "swing", true);
        scene->addChild(arm);
        return arm;
    }

    // Steps the director, which draws the scene through the installed renderer. With the default
    // of 0 the scene is drawn without time passing. The result refers to the renderer's own
    // framebuffer, so a test that compares two frames copies pixels() before the next call.
    const engine::Framebuffer& render(float dt = 0.0f) {
        step(dt);
        return m_renderer->getFramebuffer();
    }

    engine::SoftwareRenderer* m_renderer = nullptr;
};

/// The largest channel difference of the two pictures, and where it is (or a size mismatch).
std::string compare(const engine::Framebuffer& frame, const fs::path& reference) {
    // An empty result means a match. Otherwise the text says what is wrong, and since callers
    // compare it with "", GoogleTest prints it in the failure.
    auto* image = engine::Image::create();
    if (!image->initWithImageFile(reference.string()))
        return "no reference picture " + reference.string();
    // Both pictures are read at the same x and y below, so their sizes must agree before the loop
    // starts.
    if (image->getWidth() != frame.getWidth() || image->getHeight() != frame.getHeight())
        return "size differs from " + reference.string();
    int worst = 0, worstX = 0, worstY = 0;
    for (int y = 0; y < frame.getHeight(); ++y) {
        for (int x = 0; x < frame.getWidth(); ++x) {
            const Color4B got = frame.pixelAt(x, y);
            const std::uint32_t want = image->pixelAt(x, y);
            // The picture's pixel is packed as RGBA with red on top: 0x0ac81eff splits into 10,
            // 200, 30 and 255. The int casts keep the subtraction signed; with 10 drawn and 12
            // wanted it gives -2 and so 2, where unsigned arithmetic would wrap round to a huge
            // number.
            const int diffs[4] = {std::abs(got.r - int(want >> 24)), std::abs(got.g - int((want >> 16) & 0xff)),
                                  std::abs(got.b - int((want >> 8) & 0xff)), std::abs(got.a - int(want & 0xff))};
            for (int d : diffs)
                if (d > worst) {
                    worst = d;
                    worstX = x;
                    worstY = y;
                }
        }
    }
    if (worst <= kTolerance)
        return {};
    return "differs by " + std::to_string(worst) + " at (" + std::to_string(worstX) + ", " + std::to_string(worstY) +
           ")";
}

struct SceneCase {
    const char* name;
    // Adds the nodes to the empty scene it is given. The std::function lets builders that need the
    // fixture's helpers and builders that capture nothing stand in one table.
    std::function<void(engine::Scene*)> build;
    float seconds = 0.0f;  // stepped before the frame is drawn
};

// Adds nothing to its base; GoogleTest names a suite after its fixture class, so the picture
// comparison can be filtered apart from the other tests.
class ReferenceScenes : public SoftwareRendererTest {};

TEST_F(ReferenceScenes, MatchTheirReferencePictures) {
    // Each name is also the file name of the reference picture, so renaming a case means renaming
    // its picture.
    const std::vector<SceneCase> cases = {
        {"sprite_turned_30",
         [this](engine::Scene* scene) {
             auto* sprite = engine::Sprite::createWithTexture(quadrants("q.png", 40, 24));
             sprite->setPosition(32, 32);
             sprite->setRotation(30.0f);  // clockwise on screen
             scene->addChild(sprite);
         }},
        {"nine_slice_half_transparent_over_layer",
         [this](engine::Scene* scene) {
             // An opaque backdrop, so that the half opacity of the slices has something to mix
             // with. The white rim over red 40 gives about 128 + 20 = 148 in the red channel.
             scene->addChild(engine::LayerColor::create(Color4B(40, 60, 160, 255), kSide, kSide));
             picture("frame.png", 30, 30, [](int x, int y) -> std::uint32_t {
                 // The rim is 6 pixels wide on each side and leaves an 18 by 18 centre, which is
                 // the centre rectangle passed to create() below.
                 const bool rim = x < 6 || y < 6 || x >= 24 || y >= 24;
                 return rim ? 0xffffffffu : 0xf08020ffu;
             });
             auto* slices = engine::NineSliceSprite::create("frame.png", engine::Rect(6, 6, 18, 18));
             // With corners kept at 6 by 6, the centre grows from 18 by 18 to 40 by 24, stretched
             // by a different factor along each axis.
             slices->setContentSize(Size(52, 36));
             slices->setPosition(32, 32);
             slices->setOpacity(128);
             scene->addChild(slices);
         }},
        {"gradient_top_to_bottom",
         [](engine::Scene* scene) {
             auto* layer = engine::LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255));
             layer->setContentSize(Size(48, 48));
             layer->setPosition(8, 8);
             scene->addChild(layer);
         }},
        {"clip_threshold_half_over_half_transparent_stencil",
         [this](engine::Scene* scene) {
             // The stencil's left half is 30 % opaque, its right half whole: only the right half clips in.
             auto* stencil =
                 engine::Sprite::createWithTexture(picture("stencil.png", 40, 40, [](int x, int) -> std::uint32_t {
                     // The alpha 0x4d is 77 of 255, about 0.30 and so under the threshold of 0.5.
                     return x < 20 ? 0xffffff4du : 0xffffffffu;
                 }));
             stencil->setPosition(32, 32);
             auto* clip = engine::ClippingNode::create(stencil);
             clip->setAlphaThreshold(0.5f);
             // Larger than the stencil, so the visible edges come from the clip and not from the
             // sprite. Within the stencil's right half that leaves the green and white quadrants.
             auto* sprite = engine::Sprite::createWithTexture(quadrants("q.png", 56, 56));
             sprite->setPosition(32, 32);
             clip->addChild(sprite);
             scene->addChild(clip);
         }},
        {"clip_inverted_circle",
         [](engine::Scene* scene) {
             auto* stencil = engine::DrawNode::create();
             stencil->drawSolidCircle(Vec2(32, 32), 18, 0, 48, Color4F(1, 1, 1, 1));
             auto* clip = engine::ClippingNode::create(stencil);
             // Inverted, the clip shows the layer outside the circle and leaves a hole where the
             // stencil draws.
             clip->setInverted(true);
             clip->addChild(engine::LayerColor::create(Color4B(250, 210, 40, 255), kSide, kSide));
             scene->addChild(clip);
         }},
        {"clips_nested_intersect",
         [](engine::Scene* scene) {
             // The outer clip keeps the left two thirds, the inner one the lower two thirds: only their
             // common corner shows the content.
             auto* left = engine::DrawNode::create();
             // Cuts at 42 in both directions leave a square at the bottom left: columns 0 to 41
             // and, counted from the top, rows 22 to 63.
             left->drawSolidRect(Vec2(0, 0), Vec2(42, kSide), Color4F(1, 1, 1, 1));
             auto* lower = engine::DrawNode::create();
             lower->drawSolidRect(Vec2(0, 0), Vec2(kSide, 42), Color4F(1, 1, 1, 1));
             auto* outer = engine::ClippingNode::create(left);
             auto* inner = engine::ClippingNode::create(lower);
             inner->addChild(engine::LayerColor::create(Color4B(230, 230, 230, 255), kSide, kSide));
             // The inner clip must narrow the outer one. If it replaced it, the light area would
             // reach across the whole width.
             outer->addChild(inner);
             scene->addChild(outer);
         }},
        {"radial_progress_25",
         [this](engine::Scene* scene) {
             auto* timer = engine::ProgressTimer::create(engine::Sprite::createWithTexture(quadrants("q.png", 48, 48)));
             timer->setType(engine::ProgressTimer::Type::Radial);
             timer->setPercentage(25.0f);
             timer->setPosition(32, 32);
             scene->addChild(timer);
         }},
        {"label_with_outline",
         [](engine::Scene* scene) {
             // The backdrop differs from both the label and its dark outline, so each of the two
             // edges can be seen.
             scene->addChild(engine::LayerColor::create(Color4B(90, 140, 90, 255), kSide, kSide));
             auto* label = engine::Label::createWithTTF("Ag", "fonts/Roboto-Bold.ttf", 30);
             label->enableOutline(Color4B(20, 20, 40, 255), 2);
             label->setPosition(32, 32);
             scene->addChild(label);
         }},
        {"bitmap_font_label",
         [this](engine::Scene* scene) {
             // Two glyphs as plates of their own colour: '1' red, '2' blue with a white bar.
             picture("fonts/digits.png", 40, 20, [](int x, int y) -> std::uint32_t {
                 // The plates must cover exactly the glyph boxes in the font file below: x=2 with
                 // width 12 is columns 2 to 13, x=20 with width 16 is columns 20 to 35, and both
                 // use rows 2 to 17. The gap between them is transparent, so a wrong box shows as
                 // a missing edge.
                 if (x < 16)
                     return x >= 2 && y >= 2 && x < 14 && y < 18 ? 0xd02020ffu : 0;
                 if (x >= 20 && x < 36 && y >= 2 && y < 18)
                     return y >= 9 && y < 12 ? 0xffffffffu : 0x2040d0ffu;
                 return 0;
             });
             testing_support::writeTextFile(
                 writableDir() / "fonts/digits.fnt",
                 "info face=\"d\" size=20\ncommon lineHeight=22 base=18 scaleW=40 scaleH=20 pages=1\n"
                 "page id=0 file=\"digits.png\"\nchars count=2\n"
                 "char id=49 x=2 y=2 width=12 height=16 xoffset=0 yoffset=2 xadvance=14 page=0\n"
                 "char id=50 x=20 y=2 width=16 height=16 xoffset=0 yoffset=2 xadvance=18 page=0\n");
             // The advances 14 + 18 + 18 + 14 add up to 64, the full width of the frame, so a
             // wrong advance moves glyphs visibly.
             auto* label = engine::Label::createWithBMFont("fonts/digits.fnt", "1221");
             label->setPosition(32, 32);
             scene->addChild(label);
         }},
        {"draw_node_polygon_and_circle",
         [](engine::Scene* scene) {
             auto* shapes = engine::DrawNode::create(2.0f);
             shapes->drawPolygon({Vec2(6, 6), Vec2(40, 10), Vec2(30, 40), Vec2(10, 30)}, Color4F(0.2f, 0.8f, 0.3f, 1),
                                 2.0f, Color4F(1, 1, 1, 1));
             shapes->drawCircle(Vec2(44, 44), 14, 0, 32, false, Color4F(1, 0.4f, 0.2f, 1));
             scene->addChild(shapes);
         }},
        {"skeleton_bone_at_0_s", [this](engine::Scene* scene) { addArm(scene); }, 0.0f},
        {"skeleton_bone_at_0_5_s", [this](engine::Scene* scene) { addArm(scene); }, 0.5f},
    };
    const fs::path references = fs::path(TARNESK_RENDER_REFERENCE_DIR);
    // Only the variable's presence counts: setting it to 0 or to nothing still rewrites the
    // pictures.
    const bool update = std::getenv("TARNESK_UPDATE_REFERENCES") != nullptr;
    for (const SceneCase& c : cases) {
        // Several cases write q.png at different sizes (40 by 24, 56 by 56, 48 by 48). With the
        // caches left as they were, a later case could get the texture of an earlier one under the
        // same name.
        scene()->removeAllChildren();
        engine::SpriteFrameCache::resetForTest();
        engine::TextureCache::resetForTest();
        c.build(scene());
        step(0.0f);  // entering starts the skeleton's track; the next step plays it forward
        // For the second skeleton case, 0.5 s of the one-second swing to 90 degrees puts the bar
        // at 45 degrees.
        const engine::Framebuffer& frame = render(c.seconds);
        const fs::path reference = references / (std::string(c.name) + ".png");
        if (update) {
            // In update mode nothing is compared, so a passing run says only that the pictures
            // were written.
            ASSERT_TRUE(frame.writePng(reference.string())) << reference;
            continue;
        }
        // A mismatch does not end the loop, so one run reports each case that differs.
        EXPECT_EQ(compare(frame, reference), "") << c.name;
    }
}

}  // namespace

namespace {

/// The bounding box of the centres of pixels that differ from the clear colour, in world points (y up).
engine::Rect inkBounds(const engine::Framebuffer& frame) {
    // The bounds start inside out, minimums past the far edge and maximums at -1, so the first
    // inked pixel sets all four. A maxX still at -1 means that none was found.
    int minX = frame.getWidth(), minY = frame.getHeight(), maxX = -1, maxY = -1;
    for (int y = 0; y < frame.getHeight(); ++y)
        for (int x = 0; x < frame.getWidth(); ++x)
            if (frame.pixelAt(x, y) != Color4B(0, 0, 0, 255)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return engine::Rect::ZERO;
    const float h = static_cast<float>(frame.getHeight());
    // Rows count from the top and points from the bottom, so the lowest row, maxY, gives the
    // rectangle's y. A full 64 by 64 frame gives (0.5, 0.5, 63, 63): the size is the distance
    // between centres, one less than the pixel count. A single pixel has size 0 but a position of
    // at least 0.5, so it can't be mistaken for ZERO.
    return engine::Rect(float(minX) + 0.5f, h - float(maxY) - 0.5f, float(maxX - minX), float(maxY - minY));
}

// Compares what the renderer drew with what the label measured, the two in world points with y up.
TEST_F(SoftwareRendererTest, LabelInkLiesInsideItsMeasuredContentSize) {
    struct Case {
        const char* text;
        const char* font;
        int outline;
    };
    // Descenders, accents, a wrapped second line and an outline: each must stay within the measured box.
    for (const Case& c : {Case{"gjpqy", "fonts/Roboto-Regular.ttf", 0}, Case{"ÅÉÎ", "fonts/Roboto-Bold.ttf", 0},
                          Case{"Wg\nfj", "fonts/Roboto-Bold.ttf", 3}}) {
        scene()->removeAllChildren();
        auto* label = engine::Label::createWithTTF(c.text, c.font, 22);
        if (c.outline > 0)
            label->enableOutline(Color4B(255, 0, 0, 255), c.outline);
        label->setPosition(32, 32);
        scene()->addChild(label);
        const engine::Rect ink = inkBounds(render());
        // A label that draws nothing, or only a sliver, ends the test here; its bounds would say
        // nothing about the measured box.
        ASSERT_GT(ink.size.width, 4.0f) << c.text;
        const Size size = label->getContentSize();
        // This holds for a label centred on its position, without scale or rotation; (32, 32)
        // repeats the setPosition() call above.
        const engine::Rect box(32 - size.width / 2, 32 - size.height / 2, size.width, size.height);
        // A pixel touched by anti-aliasing may have its centre up to one pixel past the measured edge.
        EXPECT_GE(ink.getMinX(), box.getMinX() - 1) << c.text;
        EXPECT_LE(ink.getMaxX(), box.getMaxX() + 1) << c.text;
        EXPECT_GE(ink.getMinY(), box.getMinY() - 1) << c.text;
        EXPECT_LE(ink.getMaxY(), box.getMaxY() + 1) << c.text;
    }
}

TEST_F(SoftwareRendererTest, ParticlesFromTheSameStateGiveTheSamePixels) {
    engine::ParticleDescription description;
    description.duration = -1.0f;
    description.maxParticles = 60;
    description.life = 1.0f;
    description.lifeVariance = 0.4f;
    // At 60 particles a second, the 30 frames below emit about 30, half of maxParticles. The
    // oldest is then about 0.5 s old, less than the shortest life of 1.0 - 0.4 = 0.6 s, so the run
    // stays clear of both limits.
    description.emissionRate = 60.0f;
    description.speed = 20.0f;
    description.speedVariance = 10.0f;
    description.angleVariance = 180.0f;
    description.positionVariance = Vec2(6, 6);
    description.startSize = 8.0f;
    description.startColor = Color4F(1.0f, 0.8f, 0.2f, 1.0f);
    description.startColorVariance = Color4F(0.0f, 0.2f, 0.2f, 0.0f);
    // Builds a fresh system, runs it for half a second and returns a copy of the pixels, which
    // later frames can't overwrite.
    auto run = [&] {
        scene()->removeAllChildren();
        engine::ParticleSystem* system = engine::ParticleSystem::createWithDescription(description);
        system->setPosition(32, 32);
        scene()->addChild(system);
        stepFrames(30);
        return m_renderer->getFramebuffer().pixels();
    };
    const std::vector<std::uint32_t> first = run();
    EXPECT_GT(inkBounds(m_renderer->getFramebuffer()).size.width, 10.0f);  // the particles spread out
    // No time passes in this frame, so a difference could only come from the drawing itself.
    const std::vector<std::uint32_t> again = render().pixels();            // the same state drawn a second time
    EXPECT_EQ(first, again);
    // The variances above are not zero, so this holds only if each new system starts from the same
    // sequence of random numbers. A shared sequence that ran on from the first system would break
    // it.
    EXPECT_EQ(run(), first);  // a fresh system stepped alike draws alike
}

TEST_F(SoftwareRendererTest, MissingTexturesAndEmptyRectanglesDrawNothing) {
    engine::SpriteFrameCache::shared()->addSpriteFrameOfSize("sized.png", Size(20, 20));  // a size, no pixels
    auto* sized = engine::Sprite::createWithSpriteFrameName("sized.png");
    sized->setPosition(32, 32);
    scene()->addChild(sized);
    scene()->addChild(engine::LayerColor::create(Color4B(255, 255, 255, 255), 0, 30));
    // The texture is valid here and only the rectangle has no width, which keeps this case apart
    // from the frame without pixels above.
    auto* empty = engine::Sprite::createWithTexture(quadrants("q.png", 16, 16), engine::Rect(0, 0, 0, 16));
    empty->setPosition(20, 20);
    scene()->addChild(empty);
    // Nodes with nothing to show must leave the clear colour untouched, so one stray pixel fails
    // the test.
    EXPECT_EQ(inkBounds(render()), engine::Rect::ZERO);
}

TEST_F(SoftwareRendererTest, TheSecondFrameReusesTheGlyphsAndMatchesTheFirst) {
    auto* label = engine::Label::createWithSystemFont("Hello", "Arial", 18);
    label->setPosition(32, 32);
    scene()->addChild(label);
    const std::vector<std::uint32_t> first = render().pixels();
    const std::size_t glyphs = m_renderer->getCachedGlyphCount();
    EXPECT_EQ(glyphs, 4u);  // H, e, l, o
    EXPECT_EQ(render().pixels(), first);
    // An unchanged count means that the second frame found its glyphs in the cache instead of
    // adding them again.
    EXPECT_EQ(m_renderer->getCachedGlyphCount(), glyphs);
}

TEST_F(SoftwareRendererTest, DirectorWritesTheLastFrameAsPng) {
    scene()->addChild(engine::LayerColor::create(Color4B(10, 200, 30, 255), 16, 16));
    // A frame has to be drawn before there is a last one to write.
    render();
    const fs::path path = writableDir() / "shots/frame.png";
    ASSERT_TRUE(director()->writeLastFrame(path.string()));
    // Reads the file back and allows the usual tolerance; the two exact pixels below also pin down
    // the channel order and which way up the picture is.
    EXPECT_EQ(compare(m_renderer->getFramebuffer(), path), "");
    auto* image = engine::Image::create();
    ASSERT_TRUE(image->initWithImageFile(path.string()));
    // The 16 by 16 layer covers rows 48 to 63 of the file, and kSide - 4 is row 60. The expected
    // value is 10, 200, 30, 255 in hex.
    EXPECT_EQ(image->pixelAt(4, kSide - 4), 0x0ac81effu);  // the layer sits at the bottom left
    EXPECT_EQ(image->pixelAt(40, 10), 0x000000ffu);

    // From here m_renderer must not be used. The picture written before still exists, so the false
    // result below comes from the missing renderer.
    director()->setFrameRenderer(nullptr);
    EXPECT_FALSE(director()->writeLastFrame(path.string()));
    EXPECT_TRUE(logs().contains("[Director] no frame renderer"));
}

TEST_F(SoftwareRendererTest, FrameFollowsTheGlViewWithLetterBoxing) {
    // A frame twice as wide as the design: the design area is centred, scaled by the height.
    auto* view = engine::GLView::create("test", Size(128, 64));
    // The scale is the smaller of 128 / 64 and 64 / 64, so 1, which leaves (128 - 64) / 2 = 32
    // empty columns on each side.
    view->setDesignResolutionSize(kSide, kSide, engine::ResolutionPolicy::ShowAll);
    director()->setOpenGLView(view);
    scene()->addChild(engine::LayerColor::create(Color4B(255, 255, 255, 255), kSide, kSide));
    const engine::Framebuffer& frame = render();
    EXPECT_EQ(frame.getWidth(), 128);
    EXPECT_EQ(frame.getHeight(), 64);
    // The white area covers columns 32 to 95, so its centres run from 32.5 over a distance of 63.
    EXPECT_EQ(inkBounds(frame), engine::Rect(32.5f, 0.5f, 63, 63));
}

}  // namespace
