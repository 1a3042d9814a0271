#pragma once
// Interface language and the messages composed from (Chinese, English) pairs.

#include <QString>

class DialogService;

// The application title, used as the caption of plain notices.
inline const QString kApplicationTitle = QStringLiteral("ZudazAd Adezizo Zurori Rodazurez");

// LanguageFlag: 1 Chinese, 0 English; the program starts in Chinese.
enum LanguageFlagValue : int { LanguageEnglish = 0, LanguageChinese = 1 };

// Picks the text for the language in force.
inline const QString& Pick(int languageFlag, const QString& chinese, const QString& english)
{
    return languageFlag == LanguageEnglish ? english : chinese;
}

// A plain notice with an OK button, captioned with the application title,
// in the language given by languageFlag.
void ShowBilingualMessage(DialogService& dialogs, int languageFlag,
                          const QString& chinese, const QString& english);
