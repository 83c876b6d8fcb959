// The maker's contact details shown in the window's contact frame. The e-mail and web-site
// values are also what the clickable contact lines put into the status line, so both read them
// from here. Each line, prefix included, ends at least 8 pixels before the contact frame's right
// edge, as it starts 8 pixels after its left edge: at most 145 pixels wide.
#pragma once

struct ContactInfo {
  const char* fullName;
  const char* countryAndCity;
  const char* email;
  const char* website;
  const char* phoneAndFax;
  const char* mobile;
};

inline constexpr ContactInfo kContactInfo{
    .fullName = "Tovirel project",
    .countryAndCity = "Moscow, Russia",
    .email = "info@tovirel.example",
    .website = "tovirel.example",
    .phoneAndFax = "+7 000 000-00-00",
    .mobile = "+7 000 000-00-01",
};

// Fixed texts that stand before the values on the contact lines.
inline constexpr const char* kEmailPrefix = "E-mail: ";
inline constexpr const char* kWebsitePrefix = "Сайт: ";
inline constexpr const char* kPhonePrefix = "Тел./факс: ";
inline constexpr const char* kMobilePrefix = "Моб. тел. ";
