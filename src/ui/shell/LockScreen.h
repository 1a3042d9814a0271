#pragma once
// The lock screen (FirstCheckGrop) shown over the page area when the box's
// panel lock is on: "输入解锁密码：" (Label75), the password edit
// (PanelPassWordEdit: digits, Backspace and Enter only; Enter is OK) and
// "OK" (RzBmpButton4).  The view refresh shows it; a correct entry hides it
// again.  A correct entry is the 4-character panel password the box
// reported; every entry, right or wrong, clears the edit, and a wrong one
// gives no message.

#include <QGroupBox>

class ChannelPanels;
class QLineEdit;

class LockScreen : public QGroupBox {
    Q_OBJECT
public:
    LockScreen(ChannelPanels& panels, QWidget* parent = nullptr);

    QLineEdit* passwordEdit() const { return m_edit; }
    // The unlock rule.
    static bool Unlocks(const QString& entered, const QString& panelPassword)
    {
        return panelPassword.size() == 4 && entered == panelPassword;
    }

public slots:
    void RzBmpButton4Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChannelPanels& m_panels;
    QLineEdit* m_edit = nullptr;
};
