// The season's display callbacks filled from the toolkit.
#include "shell/season_display.h"

#include "store/season_display.h"
#include "ui/alert.h"
#include "ui/status_box.h"

// Assigns through the reference from seasonDisplay(), so code calling these five pointers reaches
// the toolkit's functions without naming them.
void installSeasonDisplay() {
    SeasonDisplay& display = seasonDisplay();
    display.showStatus = &showStatusBox;
    display.hideStatus = &hideStatusBox;
    display.showProgress = &showProgressBox;
    display.hideProgress = &hideProgressBox;
    display.alert = &alert;
}
