/*
 * The returned function and the node's exit callback share one pending credit, so whichever runs
 * first pays it.
 */
#include "meta/CreditOnce.h"

#include "engine/scene/Node.h"

#include <memory>
#include <utility>

std::function<void()> creditOnce(engine::Node* carrier, std::function<void()> credit) {
    auto pending = std::make_shared<std::function<void()>>(std::move(credit));
    std::function<void()> payOnce = [pending] {
        if (!*pending)
            return;
        // Emptied before paying, so a credit that makes the node exit does not pay again.
        const std::function<void()> pay = std::move(*pending);
        *pending = nullptr;
        pay();
    };
    carrier->setOnExitCallback(payOnce);
    return payOnce;
}
