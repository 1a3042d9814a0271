/*
 * Shows one notice under the application title, in Chinese unless the flag equals LanguageEnglish.
 */
#include "common/Language.h"
#include "common/DialogService.h"

void ShowBilingualMessage(DialogService& dialogs, int languageFlag,
                          const QString& chinese, const QString& english)
{
    dialogs.inform(Pick(languageFlag, chinese, english), kApplicationTitle);
}
