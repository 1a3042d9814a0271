#pragma once
// Names for assistive technology and tooltips, for the channel shown and the
// language in force.  Walks the binding table: every bound control reads
// its parameter's name (the name of the device address it edits on the
// channel shown); a track bar reads its value as the value text of its
// parameter; the band type labels read "name: choice" and say which one is
// chosen; spin buttons and the drop-down buttons beside combo boxes say
// what they step or open.  Controls whose face is a picture or a glyph (the
// channel buttons, the window buttons, the link pictures, the graph's
// points) get a name of their own.
//
// The names follow the language switch and the channel shown: they are
// applied again, once per turn of the event loop, after the language
// changes, after a channel, function or link button was pressed, after a
// page change and after a refresh or an edit (only when the language or
// the channel selection really changed).

#include <QObject>

class ChannelPanels;
class QWidget;

class AccessibleNames : public QObject {
    Q_OBJECT
public:
    explicit AccessibleNames(ChannelPanels& panels, QObject* parent = nullptr);

    // Applies every name now.
    void apply();
    // Applies them at the next turn of the event loop, when the language or
    // the channel selection differs from the last time.
    void schedule();
    int applyCount() const { return m_applies; }

private:
    void nameBindings();
    void namePictureButtons();
    void nameMarkers();
    QString fingerprint() const;

    ChannelPanels& m_panels;
    QString m_applied;
    bool m_scheduled = false;
    int m_applies = 0;
};
