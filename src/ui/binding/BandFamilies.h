#pragma once
// The names of the EQ band controls of each band family, as the binding
// table lists them.  A name is completed with a band number: the edit and
// type-box number counts within the family (1..), the other controls count
// within the module (AUX: type labels, gain bars, spin buttons and point
// labels 1..6 across both families).

#include "ui/binding/PageBuilder.h"

#include <array>

struct BandFamilyNames {
    BandFamily family;
    int module;
    int firstBand;          // first band of the module in this family
    int bandCount;
    int panelKind;          // point label group
    const char* modeBox;
    std::array<const char*, 4> typeLabels;
    const char* freEdit;
    const char* freSpin;     // nullptr: none
    const char* gainEdit;
    const char* gainBar;
    const char* qEdit;
    const char* qSpin;       // spin buttons of field 3 (nullptr: none)
    const char* shelfQSpin;  // spin buttons of field 4 (nullptr: none)
    const char* pointLabel;
    const char* valueGainEdit;  // the value layer of the gain field (AUX only)
};

// clang-format off
inline constexpr std::array<BandFamilyNames, 10> kBandFamilies = {{
    {BandFamily::Music, 0, 0, 15, 0, "MusModeBox", {"MusBYBtn", "MusPEQBtn", "MusLSQBtn", "MusHSQBtn"},
     "MusFreEdit", "MusFreUpDownBtn", "MusGainEdit", "MusEQGainBar", "MusQEdit", "MusQUpDownBtn", nullptr,
     "MusEQPointLabel", nullptr},
    {BandFamily::DynamicEq, 2, 0, 3, 8, "DEQModeBox", {"DEQBYBtn", "DEQPEQBtn", "DEQLEQBtn", "DEQHEQBtn"},
     "DEQFreEdit", "DEQFreUpDownBtn", "DEQGainEdit", "DEQGainBar", "DEQQEdit", "DEQQUpDownBtn", nullptr,
     "DEQPointLabel", nullptr},
    {BandFamily::Mic, 3, 0, 20, 1, "MicModeBox", {"MicBYBtn", "MicPEQBtn", "MicLSQBtn", "MicHSQBtn"},
     "MicFreEdit", "MIcFreUpDownBtn", "MicGainEdit", "MicEQGainBar", "MicQEdit", "MIcQUpDownBtn", nullptr,
     "MicEQPointLabel", nullptr},
    {BandFamily::Echo, 5, 0, 7, 2, "EchoModeBox", {"EchoBYBtn", "EchoPEQBtn", "EchoLSQBtn", "EchoHSQBtn"},
     "EchoFreEdit", "EchoFreUpDownBtn", "EchoGainEdit", "EchoEQGainBar", "EchoQEdit", "EchoQUpDownBtn", nullptr,
     "EffEQPointLabel", nullptr},
    {BandFamily::Reverb, 7, 0, 7, 2, "RvbModeBox", {"RvbBYBtn", "RvbPEQBtn", "RvbLSQBtn", "RvbHSQBtn"},
     "RvbFreEdit", "RvbFreUpDownBtn", "RvbGainEdit", "RvbEQGainBar", "RvbQEdit", "RvbQUpDownBtn", nullptr,
     "RvbEQPointLabel", nullptr},
    {BandFamily::Main, 8, 0, 10, 3, "MainModeBox", {"MainBYBtn", "MainPEQBtn", "MainLSQBtn", "MainHSQBtn"},
     "MainFreEdit", "MainFreUpDownBtn", "MainGainEdit", "MainEQGainBar", "MainQEdit", "MainQUpDownBtn", nullptr,
     "MainEQPointLabel", nullptr},
    {BandFamily::Rec, 20, 0, 3, 5, "RECModeBox", {"RECBYBtn", "RECPEQBtn", "RECLSQBtn", "RECHSQBtn"},
     "RECFreEdit", nullptr, "RECGainEdit", "RECEQGainBar", "RECQEdit", "RECQUpDownBtn", nullptr,
     "RECEQPointLabel", nullptr},
    {BandFamily::AuxMusic, 21, 0, 3, 6, "AUXMUSModeBox", {"AUXBYBtn", "AUXPEQBtn", "AUXLSQBtn", "AUXHSQBtn"},
     "AUXMUSFreEdit", nullptr, "AUXMUSGainEdit", "AUXEQGainBar", "AUXMUSQEdit", nullptr, "AUXQUpDownBtn",
     "AUXEQPointLabel", "AUXMUS2GainEdit"},
    {BandFamily::AuxMic, 21, 3, 3, 6, "AUXMICModeBox", {"AUXBYBtn", "AUXPEQBtn", "AUXLSQBtn", "AUXHSQBtn"},
     "AUXMICFreEdit", nullptr, "AUXMICGainEdit", "AUXEQGainBar", "AUXMICQEdit", nullptr, "AUXQUpDownBtn",
     "AUXEQPointLabel", "AUXMIC2GainEdit"},
    {BandFamily::Hint, 22, 0, 5, 4, "HintModeBox", {"HintBYBtn", "HintPEQBtn", "HintLSQBtn", "HintHSQBtn"},
     "HintFreEdit", nullptr, "HintGainEdit", "HintEQGainBar", "HintQEdit", nullptr, "HintQUpDownBtn",
     "HintEQPointLabel", nullptr},
}};
// clang-format on

inline const BandFamilyNames& BandFamilyOf(BandFamily f)
{
    for (const BandFamilyNames& n : kBandFamilies)
        if (n.family == f)
            return n;
    return kBandFamilies[0];
}
