#include "ui/language/LanguageSwitch.h"

#include "common/BilingualTexts.h"
#include "editor/EditorContext.h"
#include "storage/LanguageFile.h"
#include "storage/ModeLibrary.h"
#include "ui/binding/ChannelPanels.h"
#include "ui/binding/Props.h"
#include "ui/panels/StatusDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QLabel>

namespace {

struct FixedText {
    const char* name;
    const BilingualText* text;
    const char* window = nullptr;  // only in that window (null: in any)
};

// Buttons that are not exchanged but set to the text of the language
// chosen, in whichever window they are.
// clang-format off
const FixedText kFixedTexts[] = {
    {"PinPPBtn", &Texts::Spectrum},          {"PinDCFBtn", &Texts::NormalTrigger},
    {"SameBtn", &Texts::Sync},               {"EQResetBtn", &Texts::EqReset},
    {"MusEQAllpassBtn", &Texts::EqBypass},
    {"ManulModeBtn", &Texts::ModeManual},    {"AutoModeBtn", &Texts::ModeAuto},
    {"SingModeBtn", &Texts::SceneSing},      {"DiscoModeBtn", &Texts::SceneDance},
    {"SysLoadModeBtn", &Texts::LoadDeviceMode}, {"SysLoad2ModeBtn", &Texts::LoadDeviceMode},
    {"SysSaveModeBtn", &Texts::SaveDeviceMode}, {"SysSave2ModeBtn", &Texts::SaveDeviceMode},
    {"RzBmpButton118", &Texts::Ok},
    // The save panel's RzBmpButton119 / RzBmpButton120 share the names of
    // the system page's pair but are captions of their own ("Load From PC",
    // "Save To PC"), exchanged like the panel's other buttons.
    {"HintLoadPCBtn", &Texts::LoadFileData}, {"RzBmpButton119", &Texts::LoadFileData, "TForm1"},
    {"HintSavetoPCBtn", &Texts::SaveDataToPc}, {"RzBmpButton120", &Texts::SaveDataToPc, "TForm1"},
    {"InputBtn1", &Texts::InputAuto},        {"InputBtn5", &Texts::InputBluetooth},
    {"SysVolRunBtn2", &Texts::Enable},       {"SysLRBtn1", &Texts::Enable},
    {"SysVolRunBtn1", &Texts::Disable},      {"SysLRBtn2", &Texts::Disable},
    {"RECLmuteBtn", &Texts::LeftMute},       {"RECRmuteBtn", &Texts::RightMute},
    {"DEQTYpeOffBtn1", &Texts::TriggerOff},  {"DEQTYpeOffBtn2", &Texts::TriggerOff},
    {"DEQTYpeOffBtn3", &Texts::TriggerOff},
    {"DEQTYpeBelowBtn1", &Texts::TriggerBelow}, {"DEQTYpeBelowBtn2", &Texts::TriggerBelow},
    {"DEQTYpeBelowBtn3", &Texts::TriggerBelow},
    {"DEQTYpeAboveBtn1", &Texts::TriggerAbove}, {"DEQTYpeAboveBtn2", &Texts::TriggerAbove},
    {"DEQTYpeAboveBtn3", &Texts::TriggerAbove},
    {"MusicTFuntionBtn1", &Texts::Music},    {"MusicTFuntionBtn2", &Texts::DynamicEq},
    {"NullSubBtn1", &Texts::Sub},            {"EchoAToolButton", &Texts::Echo},
    {"RvbToolButton", &Texts::Reverb},       {"EchoBToolButton", &Texts::EchoB},
    {"MainTFuntionBtn1", &Texts::MainLeft},  {"MainTFuntionBtn2", &Texts::MainRight},
    {"CenSurTFuntionBtn1", &Texts::Center},  {"CenSurTFuntionBtn2", &Texts::SurroundLeft},
    {"CenSurTFuntionBtn3", &Texts::SurroundRight},
    {"AuxiliaryBtn", &Texts::Auxiliary},
    // System panel.
    {"SysPanelBtn2", &Texts::Enable},        {"SysPanelBtn1", &Texts::Disable},
    {"RzBmpButton23", &Texts::Ok},
};
// clang-format on

// Window captions.
const FixedText kWindowCaptions[] = {
    {"TForm4", &Texts::SystemPanelCaption},
    {"TForm5", &Texts::SavePanelCaption},
    {"TForm6", &Texts::InputPanelCaption},
};

// Bitmap buttons that keep their design caption in both languages.
const char* const kDesignCaptionKept[] = {"FormAUXTabBtn"};

const QHash<QString, const FixedText*>& FixedByName()
{
    static const QHash<QString, const FixedText*> map = [] {
        QHash<QString, const FixedText*> m;
        for (const FixedText& f : kFixedTexts)
            m.insert(QString::fromLatin1(f.name), &f);
        return m;
    }();
    return map;
}

bool KeepsDesignCaption(const QString& name)
{
    for (const char* kept : kDesignCaptionKept)
        if (name == QLatin1String(kept))
            return true;
    return false;
}

QString CaptionOf(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    return QString();
}

void SetCaption(QWidget* w, const QString& text)
{
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
}

struct Walk {
    int languageFlag;
    const QHash<QString, const FixedText*>& fixed;
    QString windowName;
    int exchanged = 0;

    void visit(QWidget* w)
    {
        const QString name = w->objectName();
        if (w->property("bilingual").toBool() && !KeepsDesignCaption(name)) {
            const QString caption = CaptionOf(w);
            SetCaption(w, Props::Hint(w));
            Props::SetHint(w, caption);
            ++exchanged;
        } else if (const QVariant english = w->property("english"); english.isValid()) {
            // Buttons with a fixed pair of their own: the Chinese text is
            // their design caption, kept at the first switch.
            if (!w->property("chinese").isValid())
                w->setProperty("chinese", CaptionOf(w));
            SetCaption(w, languageFlag == LanguageEnglish ? english.toString() : w->property("chinese").toString());
        }
        if (name.isEmpty())
            return;
        const auto it = fixed.constFind(name);
        if (it == fixed.constEnd() || ((*it)->window && windowName != QLatin1String((*it)->window)))
            return;
        const BilingualText* text = (*it)->text;
        SetCaption(w, text->pick(languageFlag));
        // Only a caption's Hint holds the other language; the two-button
        // choices keep their index there.
        if (w->property("bilingual").toBool())
            Props::SetHint(w, text->other(languageFlag));
    }

    void walk(QWidget* parent)
    {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow())
                continue;  // another window translates its own controls
            visit(w);
            walk(w);
        }
    }
};

// The window a menu item shows in: the window of the widget its popup menu
// pops up from.
QWidget* WindowOfAction(const QAction* a)
{
    auto* holder = qobject_cast<QWidget*>(a->parent());
    if (holder && holder->windowType() == Qt::Popup)
        holder = holder->parentWidget();
    return holder ? holder->window() : nullptr;
}

// Menu items of the window's popup menus: a pair of its own ("chinese",
// "english") is picked; otherwise the text and its Hint are exchanged.
void TranslateActions(QWidget* window, int languageFlag)
{
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->isSeparator() || WindowOfAction(a) != window)
            continue;
        if (const QVariant english = a->property("english"); english.isValid()) {
            if (!a->property("chinese").isValid())
                a->setProperty("chinese", a->text());
            a->setText(languageFlag == LanguageEnglish ? english.toString() : a->property("chinese").toString());
        } else if (const QString hint = Props::Hint(a); !hint.isEmpty()) {
            Props::SetHint(a, a->text());
            a->setText(hint);
        }
    }
}

} // namespace

bool HasFixedText(const QString& objectName)
{
    return FixedByName().contains(objectName);
}

int TranslateWindow(QWidget* window, int languageFlag)
{
    if (!window)
        return 0;
    Walk walk {languageFlag, FixedByName(), window->objectName()};
    walk.walk(window);
    TranslateActions(window, languageFlag);
    for (const FixedText& c : kWindowCaptions) {
        if (window->objectName() == QLatin1String(c.name)) {
            window->setWindowTitle(c.text->pick(languageFlag));
            Props::SetHint(window, c.text->other(languageFlag));
        }
    }
    return walk.exchanged;
}

bool TranslateInterface(ChannelPanels& panels, int languageFlag)
{
    EditorContext& ctx = panels.context();
    languageFlag = languageFlag == LanguageEnglish ? LanguageEnglish : LanguageChinese;
    if (languageFlag == ctx.languageFlag())
        return false;
    // The panels first, then the main window; each window exactly once.
    const ControlBindingTable& table = panels.table();
    for (QWidget* window : {table.view.popups[PopupSystem], table.view.popups[PopupSave],
                            table.view.popups[PopupInput], table.view.main})
        TranslateWindow(window, languageFlag);
    // The flag last: the windows that pick their texts by it (menus, link
    // label and buttons, status dialog) follow its signal.
    ctx.setLanguageFlag(languageFlag);
    auto* status = qobject_cast<StatusDialog*>(table.view.status);
    QLabel* statusLabel = status ? status->linkLabel() : nullptr;
    if (QLabel* linkLabel = table.view.linkLabel; linkLabel && statusLabel)
        statusLabel->setText(linkLabel->text());
    const QDir modes(ctx.modeLibrary().modeDirectory());
    QDir().mkpath(modes.path());
    WriteLanguageFile(modes.filePath(QString::fromLatin1(kLanguageFileName)), languageFlag);
    return true;
}

int ApplyStartupLanguage(ChannelPanels& panels, int commandLineLanguage)
{
    EditorContext& ctx = panels.context();
    const std::optional<int> remembered = ReadLanguageAndFolders(ctx.modeLibrary().modeDirectory());
    const int wanted = commandLineLanguage >= 0 ? commandLineLanguage : remembered.value_or(ctx.languageFlag());
    TranslateInterface(panels, wanted);
    return ctx.languageFlag();
}
