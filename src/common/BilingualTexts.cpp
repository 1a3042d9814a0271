/*
 * Shows a text pair in the chosen language as an information notice, with its caption picked the
 * same way.
 */
#include "common/BilingualTexts.h"

#include "common/DialogService.h"

void ShowNotice(DialogService& dialogs, int languageFlag, const BilingualText& text, const BilingualText& caption)
{
    dialogs.inform(text.pick(languageFlag), caption.pick(languageFlag), DialogIcon::Information);
}
