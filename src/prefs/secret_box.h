#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

// Seals short secrets (the token pair) for storage on disk and opens them again.
//
// Windows: the data-protection service of the signed-in user (DPAPI) does the work, no key here.
// Elsewhere: libsodium secretbox with a random 256-bit key kept in the system keyring through
// QtKeychain, or, where no keyring answers (headless machines, CI), in a file that only the user
// may read (0600).
//
// One key for the stored values, however slowly the keyring answers. A value opens with
// whichever key sealed it (the keyring's or the file's: both are tried, and a keyring that is
// late is waited for), and new values are sealed with the key that opened the stored ones. A new
// key is made only where no old one can be: once the keyring has held the key (noted beside the
// key file), a slow keyring is waited for (`keyringPatience`) and, if it still does not answer,
// nothing is sealed or opened rather than a second key made.
//
// Sealed values are base64 text (nonce followed by the authenticated cipher text), so they can
// sit in a JSON file. A value sealed with another key, or altered, does not open.
class SecretBox : public QObject {
    Q_OBJECT

public:
    // What the keyring said when asked for the key.
    struct KeyringAnswer {
        enum class Status {
            Found,    // `key` holds what was stored (not checked yet)
            NotFound, // the keyring answered and holds no key
            Failed,   // the keyring cannot be used
        };
        Status status = Status::Failed;
        QByteArray key;
    };
    // The system keyring as the box uses it. The box bounds the waiting itself, so neither
    // needs a time limit. Tests hand in their own.
    struct Keyring {
        std::function<QCoro::Task<KeyringAnswer>()> read;
        std::function<QCoro::Task<bool>(QByteArray key)> write;
    };

    struct Options {
        // Fallback key file; its folder is created when missing.
        QString keyFilePath;
        bool useKeyring = true;
        QString keyringService = QStringLiteral("velanto-toravi");
        QString keyringKey = QStringLiteral("preferences-key");
        // How long the key file's key waits for the keyring, and the keyring for a new key.
        std::chrono::milliseconds keyringTimeout{1000};
        // How long a keyring that may hold the only key is waited for.
        std::chrono::milliseconds keyringPatience{15000};
        // Empty: the system keyring (when the build has QtKeychain).
        Keyring keyring;
    };

    explicit SecretBox(Options options, QObject *parent = nullptr);
    ~SecretBox() override;

    // Both return nothing when the key cannot be had or the value does not open.
    QCoro::Task<std::optional<QByteArray>> seal(QByteArray plain);
    QCoro::Task<std::optional<QByteArray>> open(QByteArray sealed);

    // Where the key that seals new values came from, for diagnostics and tests: "keyring",
    // "file", "dpapi" or empty.
    [[nodiscard]] QString keySource() const { return m_sealSource; }

signals:
    void keyAttemptFinished();
    // The keyring has answered the box's question, or taken its key (internal).
    void keyringAnswered();
    void keyringStored();

private:
    QCoro::Task<bool> ensureKey();
    void askKeyring();
    static QCoro::Task<> listenToKeyring(QPointer<SecretBox> box,
                                         std::function<QCoro::Task<KeyringAnswer>()> read);
    void takeKeyringAnswer(const KeyringAnswer &answer);
    // Waits up to `limit` for the keyring's answer; true once it is there.
    QCoro::Task<bool> waitForKeyring(std::chrono::milliseconds limit);
    QCoro::Task<bool> storeInKeyring(QByteArray key);
    QCoro::Task<bool> makeKey();
    std::optional<QByteArray> openWithKnownKeys(const QByteArray &raw);
    std::optional<QByteArray> keyFromFile();
    bool writeKeyFile(const QByteArray &key);
    [[nodiscard]] QString keyringNotePath() const;
    void noteKeyInKeyring();

    Options m_options;
    enum class KeyState { Unknown, Loading, Ready };
    KeyState m_state = KeyState::Unknown;
    std::optional<QByteArray> m_keyringKey;
    std::optional<QByteArray> m_fileKey;
    // "keyring", "file" or "dpapi": the key that seals.
    QString m_sealSource;
    bool m_keyringAsked = false;
    std::optional<KeyringAnswer> m_keyringAnswer;
    // Patience spent once: later waits are short, and a late answer is still taken.
    bool m_keyringOverdue = false;
};
