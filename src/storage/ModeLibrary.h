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
// written, read or deleted then.  The name of a listed file is always taken:
// it names one entry of the folder.
//
// The lists hold the regular files (or links to regular files) whose names
// end in ".Nddt" / ".EQdt" exactly.  A file name that is not valid UTF-8 is
// shown with U+FFFD in place of its bad bytes; the library remembers the
// file's own bytes, so loading, saving over and deleting the listed name act
// on that very file.

#include "model/ParameterStore.h"
#include "storage/ModeFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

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
    DeleteFailed, // the file is still there after the delete (reported)
};

// One row of a mode-file list: the mode name shown, and the file's name in
// its folder without the extension, byte for byte as the file system has it.
struct ListedModeFile {
    QString name;
    QByteArray fileStem;
};

class ModeLibrary {
public:
    // Called after a file was loaded and accepted, with what is to be
    // written to the box (every module, or the hint EQ modules).  The link
    // ignores it unless it is online and idle.
    using UploadRequest = std::function<void(ModeUpload upload)>;
    // The LanguageFlag in force when a message is shown.
    using LanguageSource = std::function<int()>;

    ModeLibrary(const QString& modeDirectory, ParameterStore& store, DialogService& dialogs);

    void setLanguageSource(LanguageSource source) { m_language = std::move(source); }
    void setUploadRequest(UploadRequest request) { m_upload = std::move(request); }

    QString modeDirectory() const { return m_modeDirectory; }
    QString folder(ModeFileKind kind) const { return ModeFolderOf(m_modeDirectory, kind); }
    // The file a mode name stands for, as the file system spells it:
    // folder + "/" + name + extension, where a listed name brings its file's
    // own bytes (the first listed file of that name; one whose bytes are the
    // name's own UTF-8 comes before others that only show the same).
    QByteArray nativePath(ModeFileKind kind, const QString& name) const;
    // folder + "/" + name + extension, for showing to the user.
    QString filePath(ModeFileKind kind, const QString& name) const;

    // Rereads the kind's folder: the mode names of the regular files named
    // "<name>.Nddt" / "<name>.EQdt" (letter case as written, name not empty),
    // sorted ignoring case, extension stripped.  They are also remembered for
    // the overwrite question; all of them, however many, so that no listed
    // file is replaced unasked.
    QStringList ListModeFiles(ModeFileKind kind);
    const QStringList& rememberedNames(ModeFileKind kind) const { return m_names[index(kind)]; }
    const std::vector<ListedModeFile>& listedFiles(ModeFileKind kind) const { return m_files[index(kind)]; }

    // Writes the store into the kind's file, replacing one that exists,
    // without asking.  The old file stays intact if the write fails.
    ModeFileOutcome SaveModeFile(ModeFileKind kind, const QString& name);
    // Reads, checks and applies a file, then asks for the upload.  Every
    // failure is reported here; a rejected file leaves the store untouched.
    ModeFileOutcome LoadModeFile(ModeFileKind kind, const QString& name);
    // Shows the full path, then deletes the file.  A file that is already
    // gone is not reported; one that stays (a folder, no rights) is.  An
    // empty name does nothing.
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
    bool refuseUnsafe(ModeFileKind kind, const QString& name);
    const ListedModeFile* listed(ModeFileKind kind, const QString& name) const;
    bool writeFile(ModeFileKind kind, const QString& name, const QByteArray& bytes) const;

    QString m_modeDirectory;
    ParameterStore& m_store;
    DialogService& m_dialogs;
    LanguageSource m_language;
    UploadRequest m_upload;
    std::array<QStringList, 2> m_names;
    std::array<std::vector<ListedModeFile>, 2> m_files;
};
