// The player items and the run of the player pick list.
#include "pick/pick_player.h"

#include "pick/pick_list.h"
#include "ui/text.h"

// Packs each player into one fixed-width list item and unpacks the chosen one. setPlayerPickItem
// writes 19 columns of name and two of code, 21 characters; choosePlayer finds the parts by
// counting back from the end, so both must change together. The order of the codes is the position
// number, used in both directions.
const char* const kPositionCodes[kPositionCodeCount] = {"1B", "2B", "3B", "SS", "OF", "C ",
                                                        "P ", "MI", "CM", "Ut", "RP"};

namespace {

constexpr int kItemNameWidth = 19;

// The code of a stored position number, or two blanks when the text is not
// a number 0-10.
const char* positionCode(const char* mlPos) {
    // The two blanks for a text such as "-1" keep the item at 21 characters, which choosePlayer's
    // counting needs.
    if (mlPos == nullptr || mlPos[0] < '0' || mlPos[0] > '9') return "  ";
    const int p = textToInt(mlPos);
    return p >= 0 && p < kPositionCodeCount ? kPositionCodes[p] : "  ";
}

}  // namespace

void setPlayerPickItem(int index, const char* name, const char* mlPos, const char* id) {
    char item[kPickItemSize];
    copyText(item, name != nullptr ? name : "");
    // At most 18 characters leave a blank before the code.
    if (textLength(item) > kPlayerNameSize - 1) item[kPlayerNameSize - 1] = 0;
    padText(item, ' ', kItemNameWidth, 1);
    appendText(item, positionCode(mlPos));
    setPickItem(index, item, id != nullptr ? textToLong(id) : 0);
}

int choosePlayer(char (&name)[kPlayerNameSize], int helpTopic, char (&id)[kPlayerIdSize],
                 char (&position)[kPlayerPositionSize], int count) {
    name[0] = id[0] = position[0] = 0;
    if (count <= 0) return -1;
    endPickItems(count);
    PickTable& t = pickTable();
    const int chosen = pickList(helpTopic, t.items);
    if (chosen < 0) return chosen;

    const char* item = t.items[chosen];
    const int length = textLength(item);
    char code[3] = {};
    if (length >= 2) copySlice(code, item, 0, length - 2, 2);
    copyText(name, item);
    // For 21 characters this is 18: the separating blank and the code go.
    int cut = length >= 3 ? length - 3 : 0;
    if (cut > kPlayerNameSize - 1) cut = kPlayerNameSize - 1;
    name[cut] = 0;
    padText(name, ' ', kPlayerNameSize - 1, 1);

    // Six digits with leading zeros; the Id never has more.
    char digits[12];
    longToText(t.values[chosen] >= 0 ? t.values[chosen] : 0, digits);
    padText(digits, '0', kPlayerIdSize - 1, 0);
    copyText(id, digits + (textLength(digits) > 6 ? textLength(digits) - 6 : 0));

    // A code not in the table, such as two blanks, leaves 0; "OF" is index 4 and becomes "04".
    int number = 0;
    for (int p = 0; p < kPositionCodeCount; ++p)
        if (compareText(code, kPositionCodes[p]) == 0) number = p;
    position[0] = char('0' + number / 10);
    position[1] = char('0' + number % 10);
    position[2] = 0;
    return 0;
}
