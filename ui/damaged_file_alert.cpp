/*
 * Joins the file name and one of two closing advices into a single alert string in a local buffer,
 * then shows it through alert with the one button Sorry and no help topic.
 */
#include "ui/damaged_file_alert.h"

#include "ui/alert.h"
#include "ui/text.h"

void damagedFileAlert(const char* name, bool mayGoWithout) {
    char text[256];
    copyText(text, "[The file '");
    appendText(text, name);
    appendText(text, "' is damaged:|QUILLOR cannot read it and leaves it|as it is. ");
    appendText(text, mayGoWithout ? "Restore it from a backup copy,|or move it out of this "
                                    "directory|to start without it.][Sorry]"
                                  : "Restore it from a backup copy|or from the copy that "
                                    "came with QUILLOR.][Sorry]");
    alert(kNoHelpTopic, text);
}
