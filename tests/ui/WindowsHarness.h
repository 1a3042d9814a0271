#pragma once
// The editor harness with the floating windows of the program: status
// dialog, system panel, save panel and input panel, registered by name like
// the program does.

#include "EditorHarness.h"

#include "ui/panels/InputPanel.h"
#include "ui/panels/SavePanel.h"
#include "ui/panels/StatusDialog.h"
#include "ui/panels/SystemPanel.h"

struct WindowsHarness : EditorHarness {
    StatusDialog* status = new StatusDialog(&window);
    SystemPanel* system = new SystemPanel(panels, &window);
    SavePanel* save = new SavePanel(panels, &window);
    InputPanel* input = new InputPanel(panels, &window);

    WindowsHarness()
    {
        for (QWidget* w : {static_cast<QWidget*>(status), static_cast<QWidget*>(system),
                           static_cast<QWidget*>(save), static_cast<QWidget*>(input)})
            panels.table().add(w);
        // The program builds its windows before the start-up binds them.
        panels.startUp();
        window.navigation().selectChannel(0);
    }

    // Writes of one address, in order.
    std::vector<int> writesTo(int address) const
    {
        std::vector<int> out;
        for (const Write& w : writes())
            if (w.address == address)
                out.push_back(w.value);
        return out;
    }

    // Every packet the PC sent, whole.
    bool sent(const QByteArray& packet) const
    {
        for (const QByteArray& p : tcp->allWritten())
            if (p == packet)
                return true;
        return false;
    }
};
