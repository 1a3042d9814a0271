#pragma once
// Texts of an EQ import plan: the note of a row in either language, and the
// whole plan as a plain-text table (asked / box / difference, the largest
// curve difference), as qd5ctl prints it.

#include "graph/EqExchange.h"
#include "graph/EqPreview.h"

#include <QString>

// The note of a row (empty when there is nothing to say), in the language
// given (1 Chinese, 0 English).
QString EqNoteText(const EqPlanRow& row, const EqPlan& plan, int languageFlag);
QString EqPlanNoteText(const EqPlan& plan, int languageFlag);

// "PK Fc 22.123 Hz Gain 3.05 dB Q 1.41" as the file asked it; "" for rows
// that are no filter.
QString EqAskedText(const EqPlanRow& row);
// The box's values as it shows them ("PK Fc 22.1 Hz Gain 3.0 dB Q 1.40"); ""
// for rows that are not applied.
QString EqBoxText(const EqPlanRow& row);
// "Fc -0.1%, Gain -0.05 dB, Q -0.7%" or "none"; "" for rows not applied.
QString EqDifferenceText(const EqPlanRow& row);

// The table, English, one row per line of the file, then the totals and the
// largest difference of the two responses over 20 Hz .. 20 kHz.
QString FormatEqPlanTable(const EqPlan& plan, const EqPreview& preview, const QString& channelName);
