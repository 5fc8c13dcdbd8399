#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// Seals short secrets (the token pair) for storage on disk and opens them again.
//
// Windows: the data-protection service of the signed-in user (DPAPI) does the work, no key here.
// Elsewhere: libsodium secretbox with a random 256-bit key kept in the system keyring through
// QtKeychain; when no keyring answers within `keyringTimeout` (headless machines, CI), the key
// lives in a file that only the user may read (0600). Once found, the key is kept for the run.
//
// Sealed values are base64 text (nonce followed by the authenticated cipher text), so they can
// sit in a JSON file. A value sealed with another key, or altered, does not open.
class SecretBox : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Fallback key file; its folder is created when missing.
        QString keyFilePath;
        bool useKeyring = true;
        QString keyringService = QStringLiteral("velanto-toravi");
        QString keyringKey = QStringLiteral("preferences-key");
        // A keyring that does not answer in this time counts as absent.
        std::chrono::milliseconds keyringTimeout{1000};
    };

    explicit SecretBox(Options options, QObject *parent = nullptr);
    ~SecretBox() override;

    // Both return nothing when the key cannot be had or the value does not open.
    QCoro::Task<std::optional<QByteArray>> seal(QByteArray plain);
    QCoro::Task<std::optional<QByteArray>> open(QByteArray sealed);

    // Where the key came from, for diagnostics and tests: "keyring", "file", "dpapi" or empty.
    [[nodiscard]] QString keySource() const { return m_keySource; }

signals:
    void keyAttemptFinished();

private:
    QCoro::Task<bool> ensureKey();
    QCoro::Task<std::optional<QByteArray>> keyFromKeyring(bool *keyringAnswered);
    QCoro::Task<bool> storeInKeyring(QByteArray key);
    std::optional<QByteArray> keyFromFile();
    bool writeKeyFile(const QByteArray &key);

    Options m_options;
    enum class KeyState { Unknown, Loading, Ready, Failed };
    KeyState m_state = KeyState::Unknown;
    QByteArray m_key;
    QString m_keySource;
};
