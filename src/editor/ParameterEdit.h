#pragma once
// What a parameter change is made of when it enters the editor: device
// addresses (module * 256 + slot of ParameterStore) with their new values,
// and where the change comes from.

#include <QList>
#include <QMetaType>

// Where a change comes from.  User, Undo, File and Import changes go to the
// box; Box and Refresh changes only show what the box or the images hold.
enum class EditOrigin : int {
    User,     // a gesture in a window
    Box,      // a read, a heartbeat, an acknowledged value
    Refresh,  // shown again from the images
    Undo,     // undo or redo of an earlier step
    File,     // a mode file, a compare or a review the user sent
    Import,   // an imported EQ or a copy between channels
};

constexpr bool SendsToBox(EditOrigin origin)
{
    return origin == EditOrigin::User || origin == EditOrigin::Undo || origin == EditOrigin::File
           || origin == EditOrigin::Import;
}

// One value for one device address.
struct ParameterEdit {
    int address = 0;
    int value = 0;
    friend bool operator==(const ParameterEdit&, const ParameterEdit&) = default;
};

// What a change did to one address.
struct ParameterChange {
    int address = 0;
    int before = 0;
    int after = 0;
    friend bool operator==(const ParameterChange&, const ParameterChange&) = default;
};

Q_DECLARE_METATYPE(ParameterEdit)
Q_DECLARE_METATYPE(ParameterChange)
