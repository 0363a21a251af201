// Units of work: a group of changes to the engine's files (tables, index
// files such as the player list, record files such as flteams.db) that
// reaches the disk whole or not at all.
//
// Between begin and commit nothing the engine writes reaches the disk: the
// changed pages, records and record-file headers are held in memory
// (db/unit_files.h), and every read sees them. commit then
//   1. hands the index files' headers and changed pages to the images,
//   2. writes a rollback journal beside the files (db/unit_journal.cpp: the
//      bytes the commit is about to overwrite or cut, and the unit's label)
//      and syncs it,
//   3. writes the changes into the files and syncs each,
//   4. removes the journal.
// A failure anywhere rolls the unit back: before step 3 the files were
// never touched; from step 3 on, the journal puts them back at once (and if
// even that fails, the journal stays, and recover puts them back at the
// next start). Either way commit reports the failure and the files hold
// what they held before begin.
//
// recover, called at start-up before any table is opened, finds a journal
// left by a run that stopped during step 3 or 4, restores the files and
// names the unit that was undone.
//
// Limits: deleting or renaming files inside a unit is not held back (only
// what goes through the engine's file services is); a RecordFile must not
// stay open across the end of a unit; units do not nest.
#pragma once
#include <string>

namespace db {

namespace uniterr {
constexpr int None = 0;
constexpr int AlreadyOpen = 1;       // begin inside a unit
constexpr int NotOpen = 2;           // commit or rollback without a unit
constexpr int NoJournal = 3;         // no journal path set
constexpr int Preparing = 4;         // handing the index files' pages over failed
constexpr int JournalFailed = 5;     // writing or syncing the journal failed
constexpr int WritingFailed = 6;     // writing or syncing a file failed; restored
constexpr int RestorePending = 7;    // and restoring failed: recover at the next start
constexpr int DamagedJournal = 8;    // recover: the journal's files could not be restored
}  // namespace uniterr

struct Unit {
    // The DOS path of the journal (one per home, beside the files it
    // protects), set once before the first unit.
    static void setJournalPath(const char* dosPath);
    // With false, nothing is synced to the disk (for measurements only,
    // as SQLite's synchronous=OFF).
    static void setSyncing(bool sync);

    // 1, or -1 (AlreadyOpen, NoJournal, Preparing). `label` names the unit
    // in the journal ("Period 061393").
    static int begin(const char* label);
    // 1; -1 when the unit could not be committed and was rolled back.
    static int commit();
    // Drops every change of the unit: 1, or -1 (NotOpen).
    static int rollback();
    static bool isOpen();
    // The error of the last begin, commit, rollback or recover.
    static int error();

    // Start-up: 0 no journal; 1 the files were put back as they were before
    // the unit named in `label`; -1 a journal was found but the files could
    // not be restored (it stays for another try).
    static int recover(const char* journalDosPath, std::string& label);
};

}  // namespace db
