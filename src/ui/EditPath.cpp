#include "ui/EditPath.h"

#include "ui/ChannelPanels.h"

#include <QLineEdit>

EditPath::EditPath(ChannelPanels& panels) : m_panels(panels) {}
void EditPath::ApplyControlValue(QWidget*, int, int, double) {}
void EditPath::CommitEditText(int) {}
int EditPath::ResolveQSlot(int address) const { return address; }
void EditPath::BandTypeChange(QWidget*, int) {}
void EditPath::SetLinkState(int) {}
void EditPath::CopyChannelSettings(int) {}
void EditPath::ClampVolumeBars(ParamBar*, ParamBar*, ParamBar*, int, ValuePane*) {}
void EditPath::setCurrentEdit(QLineEdit* e) { m_currentEdit = e; }
void EditPath::setCurrentEditToPlaceholder() { m_currentEdit = m_panels.table().placeholder; }
bool EditPath::currentIsPlaceholder() const { return !m_currentEdit || m_currentEdit == m_panels.table().placeholder; }
