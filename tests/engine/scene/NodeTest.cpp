#include "engine/scene/Node.h"

#include "tests/support/EngineTest.h"

namespace {

using engine::Node;
using testing_support::EngineTest;

class NodeTest : public EngineTest {};

TEST_F(NodeTest, RemovedChildSurvivesUntilPoolDrain) {
    Node* child = Node::create();
    scene()->addChild(child);
    scene()->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);  // only the pool's
}

}  // namespace
