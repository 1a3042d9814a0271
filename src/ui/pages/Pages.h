#pragma once
// The pages of FormPageItem, by index, each built from its tables with the
// page builder.  A page returns its top widget; every control on it is
// named, bound and connected by the builder.

class PageBuilder;
class QWidget;

QWidget* BuildMusicPage(PageBuilder& b, QWidget* parent);       // 0 "音乐"
QWidget* BuildMicPage(PageBuilder& b, QWidget* parent);         // 1 "话筒"
QWidget* BuildEffectsPage(PageBuilder& b, QWidget* parent);     // 2 "效果" (EffPageControl)
QWidget* BuildOutputPage(PageBuilder& b, QWidget* parent);      // 3 "主输出"
QWidget* BuildHintPage(PageBuilder& b, QWidget* parent);        // 4 "中置": hint EQ and HintModePage
QWidget* BuildRecPage(PageBuilder& b, QWidget* parent);         // 5 "超低音": recording output
QWidget* BuildAuxPage(PageBuilder& b, QWidget* parent);         // 6 "后置" (AuxPageCtrol)
QWidget* BuildSystemPage(PageBuilder& b, QWidget* parent);      // 7 "系统"
QWidget* BuildDynamicEqPage(PageBuilder& b, QWidget* parent);   // 8 dynamic EQ
