/*
 * Both ways in open the four tables before the player list; the rebuilding one first deletes
 * plist.db, because openPlayerList makes the list anew only when it is missing.
 */
#include "store/season_tables.h"

#include "store/player_list.h"
#include "store/season_display.h"
#include "store/tables.h"

int openTables() {
    if (openTableFiles() != 0) return -1;
    return openPlayerList();
}

int openTablesRebuildingIndexes() {
    displayAlert(kNoHelpTopic, "[The last session did not end properly.|"
                     "Rebuilding the database index files.][Ok]");
    rebuildNotesIndex();
    int result = deletePlayerList();
    if (result == 0) result = openTableFilesRebuildingIndexes();
    if (result == 0) result = openPlayerList();
    return result;
}
