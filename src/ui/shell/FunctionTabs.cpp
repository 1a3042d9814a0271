// The function tabs (TopPageControl): one page of sub-channel buttons per
// kind of channel; SelectPanel chooses the page.

#include "ui/binding/ChannelPanels.h"
#include "ui/shell/Navigation.h"
#include "ui/binding/Props.h"
#include "ui/shell/UpperBand.h"
#include "ui/widgets/FlatButton.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QStackedWidget>

#include <array>

namespace {

using Handler = void (Navigation::*)();

// One sub-channel button. The tag is stored as the button's Props tag and is also its index in the
// page's selector array. visible gives its initial visibility.
struct FunctionButton {
    const char* name;
    const char* zh;
    const char* en;
    int tag;
    bool visible;
};

// One page of the stack. Only the first count entries of buttons are used. handler, when set, is
// connected to the clicked signal of each of those buttons.
struct FunctionPage {
    const char* name;
    Handler handler;  // nullptr: connected separately
    std::array<FunctionButton, 3> buttons;
    int count;
};

// clang-format off
const FunctionPage kPages[] = {
    {"Music", &Navigation::MusicTFuntionBtn1Click,
     {{{"MusicTFuntionBtn1", "音乐", "Music", 0, true}, {"MusicTFuntionBtn2", "动态均衡", "DEQ", 1, true}}}, 2},
    {"Eff", &Navigation::EchoAToolButtonClick,
     {{{"EchoAToolButton", "回声", "Echo", 0, true}, {"EchoBToolButton", "回声B", "Echo B", 1, false},
       {"RvbToolButton", "混响", "Reverb", 2, true}}}, 3},
    {"Out", &Navigation::MainTFuntionBtn1Click,
     {{{"MainTFuntionBtn1", "左声道输出", "Main Left", 0, true}, {"MainTFuntionBtn2", "右声道输出", "Main Right", 1, true}}}, 2},
    {"NullOUt", nullptr, {{{"NullSubBtn1", "超低音", "SUB", 0, true}}}, 1},
    {"CenTabSheet4", &Navigation::CenSurTFuntionBtn1Click,
     {{{"CenSurTFuntionBtn1", "中置", "Center", 0, true}, {"CenSurTFuntionBtn2", "左环绕", "Surround Left", 1, true},
       {"CenSurTFuntionBtn3", "右环绕", "Surround Right", 2, true}}}, 3},
    {"MicTabSheet5", &Navigation::MicTFuntionBtn1Click,
     {{{"MicTFuntionBtn1", "MICA", "MICA", 0, true}, {"MicTFuntionBtn2", "MICB", "MICB", 1, true}}}, 2},
    {"AdvTabSheet6", nullptr, {{{"AuxiliaryBtn", "辅助功能", "Auxiliary", 0, true}}}, 1},
};
// clang-format on

QHBoxLayout* PageRow(QWidget* page)
{
    // Small margins and spacing for one row of buttons; the layout is owned by the page.
    auto* l = new QHBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->setSpacing(6);
    return l;
}

} // namespace

// Adds one stack page per kPages entry, in table order, then an empty page last. Stack indexes
// therefore follow kPages, and the empty page's index must equal kNoFunctionPage. Each button is
// recorded in the ControlBindingTable array chosen by its page name.
QStackedWidget* BuildFunctionTabs(ChannelPanels& panels, Navigation& nav, QWidget* parent)
{
    PageBuilder& b = panels.builder();
    ControlBindingTable& t = panels.table();
    auto* stack = new QStackedWidget(parent);
    b.named(stack, QStringLiteral("TopPageControl"));
    for (const FunctionPage& def : kPages) {
        auto* page = new QWidget(stack);
        b.named(page, QString::fromLatin1(def.name));
        QHBoxLayout* row = PageRow(page);
        const QString pageName = QString::fromLatin1(def.name);
        // Only the microphone page gets the link group, placed before its own buttons. All three
        // link buttons go to the same SameBtnClick slot, so only their tags 0, 1 and 2 tell them
        // apart. They are also stored in linkButtons by that index.
        if (pageName == QLatin1String("MicTabSheet5")) {
            // The link group of the microphones and outputs: captions are set
            // by SelectPanel.
            QGroupBox* copy = b.group(page, QString(), QString(), QStringLiteral("CopyGrop"));
            auto* cl = new QHBoxLayout(copy);
            cl->setContentsMargins(2, 2, 2, 2);
            const char* names[3] = {"LeftBtn", "SameBtn", "RightBtn"};
            const char* zh[3] = {"音乐左", "同步", "音乐右"};
            const char* en[3] = {"Music L", "SYNC", "Music R"};
            for (int i = 0; i < 3; ++i) {
                FlatButton* link = b.button(copy, QString::fromLatin1(names[i]), QString::fromUtf8(zh[i]),
                                            QString::fromLatin1(en[i]));
                Props::SetTag(link, i);
                link->setMinimumWidth(72);
                t.linkButtons[size_t(i)] = link;
                QObject::connect(link, &FlatButton::clicked, &panels.handlers(), &PanelHandlers::SameBtnClick);
                cl->addWidget(link);
            }
            row->addWidget(copy);
        }
        for (int i = 0; i < def.count; ++i) {
            const FunctionButton& fb = def.buttons[size_t(i)];
            FlatButton* btn = b.button(page, QString::fromLatin1(fb.name), QString::fromUtf8(fb.zh),
                                       QString::fromUtf8(fb.en));
            Props::SetTag(btn, fb.tag);
            btn->setMinimumWidth(86);
            // The Echo B button is created and registered like the others but starts hidden.
            btn->setVisible(fb.visible);
            // The NullOUt and AdvTabSheet6 pages have no handler, so their buttons get no click
            // connection here.
            if (def.handler)
                QObject::connect(btn, &FlatButton::clicked, &nav, def.handler);
            row->addWidget(btn);
            // The tag indexes the selector array. Eff and CenTabSheet4 use tags up to 2, so their
            // arrays need three slots.
            const size_t k = size_t(fb.tag);
            if (pageName == QLatin1String("Music"))
                t.musicPageSelector[k] = btn;
            else if (pageName == QLatin1String("Eff"))
                t.effectSelector[k] = btn;
            else if (pageName == QLatin1String("Out"))
                t.mainSelector[k] = btn;
            else if (pageName == QLatin1String("CenTabSheet4"))
                t.cenSurSelector[k] = btn;
            else if (pageName == QLatin1String("MicTabSheet5"))
                t.micSelector[k] = btn;
            else
                btn->setMarked(true);  // the only button of its page: "SUB", "Auxiliary"
        }
        // The stretch keeps the buttons packed to the left of the page.
        row->addStretch(1);
        stack->addWidget(page);
    }
    // Channels without a sub-channel choice show no function buttons.
    auto* none = new QWidget(stack);
    b.named(none, QStringLiteral("NoFunctionPage"));
    stack->addWidget(none);
    // Q_ASSERT is checked only in debug builds; a release build would accept a mismatched index
    // without notice.
    Q_ASSERT(stack->indexOf(none) == kNoFunctionPage);
    return stack;
}
