// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <ostream>
#include <string>

namespace kelmora::testing {

// Names parameterised cases after their `name` field, so a failure says which row broke and
// the test's name stays the same from build to build.
struct CaseName {
    template <class Info> std::string operator()(const Info& caseInfo) const {
        return std::string(caseInfo.param.name);
    }
};

// What GoogleTest prints for a row (in a failure's "GetParam() = ..."): its name, not the
// bytes of the struct, which hold pointers that change from run to run. Each row type's own
// PrintTo, found next to the type, forwards here.
template <class Case> void printCaseName(const Case& row, std::ostream* out) {
    *out << row.name;
}

} // namespace kelmora::testing
