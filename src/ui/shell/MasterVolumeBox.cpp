// The master volume box (AdvGroupBox16): music (module 25 slot 1), mic
// (slot 0) and effect (slot 2), vertical bars 0..80 with their panes.  Each
// bar's Hint "0" is its role for the volume clamp (the normal volume).

#include "ui/binding/ChannelPanels.h"
#include "ui/shell/UpperBand.h"

#include <QGroupBox>
#include <QHBoxLayout>

QGroupBox* BuildMasterVolumes(ChannelPanels& panels, QWidget* parent)
{
    PageBuilder& b = panels.builder();
    QGroupBox* box = b.group(parent, QString(), QString(), QStringLiteral("AdvGroupBox16"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(6, 4, 6, 4);
    struct Volume {
        int slot;
        const char* bar;
        const char* pane;
        const char* zh;
        const char* en;
    };
    const Volume volumes[3] = {{1, "SysMusNormalVolBar", "SysMusNormalVolPane", "音乐", "Music"},
                               {0, "SysMicNormalVolBar", "SysMicNormalVolPane", "话筒", "Mic"},
                               {2, "SysEffNormalVolBar", "SysEffNormalVolPane", "效果", "Effect"}};
    for (const Volume& v : volumes) {
        BarSpec s;
        s.module = 25;
        s.slot = v.slot;
        s.bar = QString::fromLatin1(v.bar);
        s.pane = QString::fromLatin1(v.pane);
        s.zh = QString::fromUtf8(v.zh);
        s.en = QString::fromLatin1(v.en);
        s.min = 0;
        s.max = 80;
        s.kind = 0;
        s.orientation = Qt::Vertical;
        s.role = BarRole::MasterVolume;
        row->addWidget(b.bar(box, s));
    }
    return box;
}
