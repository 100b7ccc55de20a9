#pragma once

// Who the program says it is: the names that locate its settings store, and the
// maker's domain and web address.

namespace AppIdentity {

inline constexpr char ApplicationName[] = "Vi-Vivu";
inline constexpr char OrganizationName[] = "ostrand";
inline constexpr char OrganizationDomain[] = "ostrand.example";
inline constexpr char MakerWebAddress[] = "www.ostrand.example";

} // namespace AppIdentity
