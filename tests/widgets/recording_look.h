// A look for tests: it overrides the four draw operations of tHotArea the way a real look does (as a
// virtual base's overrides) and records each call, so a test sees exactly what a button drew.
#pragma once

#include <string>
#include <vector>

#include "widgets/tHotArea.h"

class tWavePlayer;

class RecordingLook : public virtual tHotArea {
public:
    void DrawNormal() override { m_Drawn.push_back("normal"); }
    void DrawPressed() override { m_Drawn.push_back("pressed"); }
    void DrawDisabled() override { m_Drawn.push_back("disabled"); }
    void DrawHover() override { m_Drawn.push_back("hover"); }

    // The system offers no way to attach a click sound; tests reach the field directly.
    void AttachClickSound(tWavePlayer* sound) { m_pClickSound = sound; }
    const CRect& Rect() const { return m_Rect; }

    std::vector<std::string> TakeDrawn()
    {
        std::vector<std::string> drawn;
        drawn.swap(m_Drawn);
        return drawn;
    }

private:
    std::vector<std::string> m_Drawn;
};

// A behaviour joined with the recording look, as a real button joins a behaviour and a look.
template <class Behaviour>
class RecordingButton : public Behaviour, public RecordingLook {};
