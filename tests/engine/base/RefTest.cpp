/*
 * Follows reference counts through the pool, the containers and the create helper. Most tests give
 * a Tracked object a counter that its destructor raises, so the exact moment of deletion shows. A
 * new object starts with one reference, which goes to the autorelease pool or is released by hand
 * once a container holds its own. step() drains the pool, so checks before and after it tell a
 * pending release from a finished one.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Data.h"
#include "engine/base/RefContainers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "tests/support/EngineTest.h"

#include <type_traits>

namespace {

class RefTest : public testing_support::EngineTest {};

class Tracked : public engine::Ref {
public:
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { ++*m_destroyed; }

private:
    // Points at a counter on the test's stack, which must outlive the object.
    int* m_destroyed;
};

static_assert(!std::is_copy_constructible_v<engine::Ref>);
static_assert(std::is_copy_constructible_v<engine::Data>);

TEST_F(RefTest, AutoreleasedObjectLivesUntilTheDrain) {
    int destroyed = 0;
    auto* object = new Tracked(&destroyed);
    object->autorelease();
    EXPECT_EQ(destroyed, 0);
    step();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RefTest, FinishCreateHandsASuccessToThePoolAndDeletesAFailure) {
    int destroyed = 0;
    Tracked* made = engine::finishCreate(new Tracked(&destroyed), true);
    ASSERT_NE(made, nullptr);
    // The count stays 1 because the pool takes over the creation reference instead of adding
    // another.
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_EQ(engine::AutoreleasePool::shared()->size(), 1u);
    EXPECT_EQ(engine::finishCreate(new Tracked(&destroyed), false), nullptr);
    EXPECT_EQ(destroyed, 1) << "the failure is deleted at once";
    EXPECT_EQ(engine::AutoreleasePool::shared()->size(), 1u) << "and never enters the pool";
    step();
    EXPECT_EQ(destroyed, 2) << "the success lives until the drain";
}

TEST_F(RefTest, ContainersRetainOnInsertAndReleaseOnRemoval) {
    int destroyed = 0;
    auto* a = new Tracked(&destroyed);
    auto* b = new Tracked(&destroyed);
    {
        engine::RefVector<Tracked> vector;
        vector.pushBack(a);
        vector.pushBack(b);
        // Dropping the creation references leaves the vector as sole owner, so the erase below
        // destroys its object at once.
        a->release();
        b->release();
        EXPECT_EQ(destroyed, 0);
        EXPECT_EQ(vector.front(), a);
        vector.eraseObject(a);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(vector.front(), b);
        engine::RefVector<Tracked> copy = vector;
        // One reference belongs to the vector and one to its copy; both end with the block.
        EXPECT_EQ(b->getReferenceCount(), 2u);
    }
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(engine::RefVector<Tracked>().front(), nullptr);

    auto* c = new Tracked(&destroyed);
    {
        engine::RefMap<Tracked> map;
        map.insert("objects", c);
        c->release();
        map.insert("objects", c);  // same object again keeps one reference
        EXPECT_EQ(c->getReferenceCount(), 1u);
    }
    EXPECT_EQ(destroyed, 3);
}

// An init that schedules work on itself and then fails must leave nothing behind.
class FailingNode : public engine::Node {
public:
    static FailingNode* create() {
        auto* node = new FailingNode();
        return engine::finishCreate(node, node->init());
    }

protected:
    bool init() override {
        // The callback captures this. If the timer outlived the failed node, the next step would
        // call setName on freed memory.
        scheduleOnce([this](float) { setName("ran"); }, 0.0f, "start_anim");
        return false;
    }
};

TEST_F(RefTest, FailedInitDeletesOutrightAndLeavesNothingScheduled) {
    EXPECT_EQ(FailingNode::create(), nullptr);
    EXPECT_EQ(director()->getScheduler()->timerCount(), 0u);
    EXPECT_EQ(engine::AutoreleasePool::shared()->size(), 0u);
    // Runs a frame so that a leftover zero-delay timer would fire here and show itself.
    step();
}

TEST_F(RefTest, DataCopiesAndTakesOver) {
    std::vector<unsigned char> bytes{1, 2, 3};
    engine::Data taken = engine::Data::takeOver(std::move(bytes));
    engine::Data copy = taken;
    // Writing through the copy shows that the two do not share a buffer.
    copy.getBytes()[0] = 9;
    EXPECT_EQ(taken.getBytes()[0], 1);
    EXPECT_EQ(copy.getSize(), 3u);
    EXPECT_TRUE(engine::Data().isNull());
}

TEST_F(RefTest, PlatformLogCarriesItsTag) {
    engine::platformLog(3, "main", "started %d", 1);
    EXPECT_TRUE(logs().contains("main: started 1"));
}

}  // namespace
