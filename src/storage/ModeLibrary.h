#pragma once
// The PC mode library: the mode folders, the listing of the mode files of
// each kind, and saving, loading and deleting them with the questions and
// notices the user sees.
//
// The library works on a mode directory it is given (the program uses
// ModeDirectory(); tests use a temporary folder).  Kind folders:
//   <mode directory>/KxMode    ".Nddt" whole-device modes
//   <mode directory>/HintMode  ".EQdt" hint-EQ modes
// and the language file <mode directory>/mod.dat.
//
// Mode names come from the user.  A name that could reach outside its kind's
// folder (a path separator, "..", a drive or device name) or that holds a
// character file systems reject is refused with a message; nothing is
// written, read or deleted then.

#include "model/ParameterStore.h"
#include "storage/ModeFile.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class DialogService;

// The program's directory + "/Mode".
QString ModeDirectory();
QString ModeDirectoryOf(const QString& programDirectory);
// The folder of a kind under a mode directory.
QString ModeFolderOf(const QString& modeDirectory, ModeFileKind kind);

// Start-up: reads the language remembered in mod.dat (if the file exists)
// and creates the mode directory and the two kind folders (failures, such as
// folders that already exist, are ignored).  Returns the requested language
// (1 Chinese, 0 English), or none when mod.dat is missing or says neither.
std::optional<int> ReadLanguageAndFolders(const QString& modeDirectory);

// Drops a mode extension: scanning from the start, the name ends at the
// first "." that has exactly four characters after it.  "my.mode.Nddt"
// gives "my.mode"; "a.Nddt1" and "x.Nddt.bak" stay as they are.
QString StripModeExtension(const QString& fileName);

// False for a name that must not become a file name in a mode folder (see
// above).  The empty name is safe (it names no file that could be written).
bool IsSafeModeName(const QString& name);

// What became of one user action.
enum class ModeFileOutcome {
    Done,         // saved, loaded (and upload requested) or deleted
    NothingToDo,  // empty name on save or delete
    Cancelled,    // the user declined the question
    InvalidName,  // refused name
    NotFound,     // "文件不存在" / "File not find!"
    FormatError,  // "文件格式错误!" / "File format error!"
    Corrupted,    // "数据文件损坏!" / "Data file is corrupted!"
    WriteFailed,  // the file could not be written
};

class ModeLibrary {
public:
    // Called after a file was loaded and accepted, with the link state change
    // that uploads it (6 all modules, 8 the hint EQ modules).  The session
    // ignores it unless it is online and idle.
    using UploadRequest = std::function<void(int uMode)>;
    // The LanguageFlag in force when a message is shown.
    using LanguageSource = std::function<int()>;

    ModeLibrary(const QString& modeDirectory, ParameterStore& store, DialogService& dialogs);

    void setLanguageSource(LanguageSource source) { m_language = std::move(source); }
    void setUploadRequest(UploadRequest request) { m_upload = std::move(request); }

    QString modeDirectory() const { return m_modeDirectory; }
    QString folder(ModeFileKind kind) const { return ModeFolderOf(m_modeDirectory, kind); }
    // folder + "/" + name + extension
    QString filePath(ModeFileKind kind, const QString& name) const;

    // Rereads the kind's folder: the mode names of the ordinary files
    // matching "*.Nddt*" / "*.EQdt*", sorted ignoring case, extension
    // stripped.  They are also remembered for the overwrite question; all of
    // them, however many, so that no listed file is replaced unasked.
    QStringList ListModeFiles(ModeFileKind kind);
    const QStringList& rememberedNames(ModeFileKind kind) const { return m_names[index(kind)]; }

    // Writes the store into the kind's file, replacing one that exists,
    // without asking.  The old file stays intact if the write fails.
    ModeFileOutcome SaveModeFile(ModeFileKind kind, const QString& name);
    // Reads, checks and applies a file, then asks for the upload.  Every
    // failure is reported here; a rejected file leaves the store untouched.
    ModeFileOutcome LoadModeFile(ModeFileKind kind, const QString& name);
    // Shows the full path, then deletes the file; a failed delete is not
    // reported.  An empty name does nothing.
    ModeFileOutcome DeleteModeFile(ModeFileKind kind, const QString& name);

    // The save button: nothing for an empty name; asks before overwriting a
    // remembered name (exact, case-sensitive match); saves; lists again.
    ModeFileOutcome saveFromNameBox(ModeFileKind kind, const QString& name);
    // The load button: asks "Load File Data：<name> ?" and loads unless the
    // answer is No.  An empty name is not refused (the load reports it missing).
    ModeFileOutcome loadFromNameBox(ModeFileKind kind, const QString& name);
    // The delete command of the list: deletes, then lists again.
    ModeFileOutcome deleteListed(ModeFileKind kind, const QString& name);

private:
    static int index(ModeFileKind kind) { return kind == ModeFileKind::HintEq ? 1 : 0; }
    int language() const;
    void show(const QString& chinese, const QString& english);
    bool refuseUnsafe(const QString& name);

    QString m_modeDirectory;
    ParameterStore& m_store;
    DialogService& m_dialogs;
    LanguageSource m_language;
    UploadRequest m_upload;
    std::array<QStringList, 2> m_names;
};
