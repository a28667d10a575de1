#include "online/RateUsDialog.h"

namespace zorvan {

bool RateUsDialog::init(FeedbackHelperBase* provider) {
    m_provider = provider;
    return DialogBase::init(0.0f);
}

void RateUsDialog::makeContent() {
    m_content = engine::Node::create();
}

}  // namespace zorvan
