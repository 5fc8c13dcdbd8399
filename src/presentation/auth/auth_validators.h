#pragma once

#include <QString>

// Rules the sign-in, reset and registration forms apply as the member types.
namespace AuthValidators {

// The whole text is one e-mail address (case-sensitive pattern, no surrounding space).
[[nodiscard]] bool isEmail(const QString &text);

// The first rule a password breaks, as the message shown under the field; empty when it keeps
// them all or is still empty.
[[nodiscard]] QString passwordProblem(const QString &text);

// Empty when the confirmation equals the password exactly.
[[nodiscard]] QString confirmationProblem(const QString &confirmation, const QString &password);

} // namespace AuthValidators
