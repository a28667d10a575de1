/*
 * Initialises an empty widget and gives it the requested size.
 */
#include "framework/ui/widgets/Spacer.h"

namespace zorvan {

bool Spacer::init(const engine::Size& size) {
    if (!Widget::init())
        return false;
    setContentSize(size);
    return true;
}

}  // namespace zorvan
