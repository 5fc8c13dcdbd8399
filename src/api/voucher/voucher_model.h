/*
 * Declares the voucher records: the member's account after a redemption, and the list of places
 * that sell vouchers, each with an icon reference.
 */
#pragma once

#include "api/record/record_types.h"

namespace api::voucher {

using namespace api::fields;

using Role = NamedRole;

// The member's account after a redemption.
struct Redeem {
    using Self = Redeem;
    Text id, username;
    Any passwordUpdatedAt;
    Text email, nama, jenisKelamin;
    // These keys are Any, kept exactly as received whatever their JSON type.
    Any urlFotoProfil, tokenForgotPassword, tokenForgotPasswordExpiredAt;
    // token is an Int here, so a token sent as text fails the whole read.
    Int token;
    Obj<Role> role;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),
                          TORAVI_FIELD(username),
                          TORAVI_FIELD(passwordUpdatedAt),
                          TORAVI_FIELD(email),
                          TORAVI_FIELD(nama),
                          TORAVI_FIELD(jenisKelamin),
                          TORAVI_FIELD(urlFotoProfil),
                          TORAVI_FIELD(tokenForgotPassword),
                          TORAVI_FIELD(tokenForgotPasswordExpiredAt),
                          TORAVI_FIELD(token),
                          TORAVI_FIELD(role)};
    }
};

using Icon = AssetRef;

// A place that sells vouchers.
struct GetVoucher {
    using Self = GetVoucher;
    Text id;
    Time createdAt, updatedAt;
    Text judul, link;
    Obj<Icon> icon;
    static constexpr auto fields() {
        return std::tuple{TORAVI_FIELD(id),    TORAVI_FIELD(createdAt), TORAVI_FIELD(updatedAt),
                          TORAVI_FIELD(judul), TORAVI_FIELD(link),      TORAVI_FIELD(icon)};
    }
};

struct VoucherInfoAll {
    using Self = VoucherInfoAll;
    // An absent or null key reads as an empty list.
    List<GetVoucher> listGetVoucher;
    static constexpr auto fields() { return std::tuple{TORAVI_FIELD(listGetVoucher)}; }
};

} // namespace api::voucher
