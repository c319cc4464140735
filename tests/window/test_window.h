#pragma once
// A window for tests: a QtHost whose program lives in a temporary folder, whose clock is
// fixed and whose message boxes are recorded instead of shown, and the started window.
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "studio/Studio.h"
#include "window/QtHost.h"
#include "window/TForm1.h"

namespace quill::test {

class RecordingHost : public QtHost {
public:
    explicit RecordingHost(QString folder) : folder_(std::move(folder)) {}
    std::string programPath() override {
        return QDir(folder_).filePath(QStringLiteral("quillora")).toStdString();
    }
    LocalTime localTime() override { return {2024, 3, 5, 14, 7, 9, 42}; }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void lowerPriority() override {}
    void processEvents() override {
        ++passes;
        if (duringEvents) duringEvents(passes);
        QtHost::processEvents();
    }
    // The dialogs answer what the test set, and remember what they were asked.
    std::optional<std::string> openFile(const FileDialogRequest& request) override {
        asked.push_back(QString::fromStdString(request.title));
        return openAnswer;
    }
    std::optional<std::string> saveFile(const SaveDialogRequest& request) override {
        asked.push_back(request.title);
        lastSave = request;
        return saveAnswer;
    }
    std::optional<std::string> chooseFolder(const QString& title, const QString&) override {
        asked.push_back(title);
        return folderAnswer;
    }
    void showInformation(const QString& title, const QString& text) override {
        asked.push_back(title);
        information.push_back(text);
    }
    bool showFolder(const QString& folder) override {
        shownFolders.push_back(folder);
        return folderShows;
    }

    std::optional<std::string> openAnswer, saveAnswer, folderAnswer;
    QStringList asked;
    SaveDialogRequest lastSave;
    QStringList information;
    QStringList shownFolders;
    bool folderShows = true;
    std::vector<std::string> messages;
    int passes = 0;
    std::function<void(int pass)> duringEvents;

private:
    QString folder_;
};

// A started window, shown on the offscreen screen, in a fresh program folder.
struct TestWindow {
    QTemporaryDir folder;
    RecordingHost host{folder.path()};
    TForm1 form{host};

    TestWindow() {
        form.create();
        form.show();
        static_cast<void>(QTest::qWaitForWindowExposed(&form));
    }
    template <class W>
    W* widget(const char* name) {
        return form.findChild<W*>(QString::fromLatin1(name));
    }
    ControlPanel& panel() { return form.studio().panel(); }
    QString file(const QString& name) const { return QDir(folder.path()).filePath(name); }
};

// A started window of an installed program: prefix/bin/quillora beside prefix/share/quillora
// (whose examples/ the test may fill first), in an empty home.
struct InstalledWindow {
    QTemporaryDir folder;
    QString bin = QDir(folder.path()).filePath(QStringLiteral("prefix/bin"));
    QString data = QDir(folder.path()).filePath(QStringLiteral("prefix/share/quillora"));
    QString home = QDir(folder.path()).filePath(QStringLiteral("home"));
    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<TForm1> form;

    InstalledWindow() {
        for (const QString& f : {bin, data + QStringLiteral("/examples"), home}) QDir().mkpath(f);
    }
    // Starts it as the program does: it looks for its installation before start-up.
    void start() {
        host = std::make_unique<RecordingHost>(bin);
        form = std::make_unique<TForm1>(*host);
        form->studio().lookForInstallation(Environment{{}, home.toStdString(), {}});
        form->create();
        form->show();
        static_cast<void>(QTest::qWaitForWindowExposed(form.get()));
    }
};

}  // namespace quill::test
