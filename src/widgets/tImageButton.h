// tImageButton: the push behaviour and the three-frame look over one shared area.
#pragma once

#include "widgets/tButtonImage.h"
#include "widgets/tPushButton.h"

class tImageButton : public tPushButton, public tButtonImage {
public:
    tImageButton() = default;
    ~tImageButton() override = default;
};
