/*
 * Runs small JSON texts through FromJson into a record of numeric fields and checks that values at
 * the edge of a type read while values beyond it throw AssetError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/loading/reflect.h"

namespace lg {
namespace {

enum class Kind : int32_t { A = 0, B = 1 };

struct Numbers {
  int count = 0;
  uint32_t total = 0;
  float time = 0;
  Kind kind = Kind::A;
  Vec3 at;
  static void Describe(RecordBuilder<Numbers>& r) {
    r.field("count", &Numbers::count);
    r.field("total", &Numbers::total);
    r.field("time", &Numbers::time);
    r.field("kind", &Numbers::kind);
    r.field("at", &Numbers::at);
  }
};

// In a failing case `error` is only a fragment of the message, so some rows check the full range
// and others just the offending value.
struct FitCase {
  const char* json;
  const char* error;  // "" when the value reads
};

// A number that does not fit its field must fail with its value, not wrap or turn infinite.
TEST(ReflectNumbers, ValuesOutsideTheFieldsRangeFailNamingTheValue) {
  const FitCase cases[] = {
      {R"({"count": 2147483647, "total": 4294967295, "time": 3.4e38, "kind": 1})", ""},
      {R"({"count": -2147483648, "total": 0, "time": -3.4e38, "at": [1e30, 0, 0]})", ""},
      {R"({"count": -1000000000000})",
       "field `count`: expected a whole number from -2147483648 to 2147483647, got "
       "-1000000000000"},
      {R"({"count": 2147483648})", "got 2147483648"},
      {R"({"count": 18446744073709551615})", "got 18446744073709551615"},
      {R"({"total": -1})", "field `total`: expected a whole number from 0 to 4294967295, got -1"},
      {R"({"total": 4294967296})", "got 4294967296"},
      {R"({"kind": 4294967296})", "field `kind`: expected a whole number from"},
      {R"({"time": 1e39})", "field `time`: expected a number within the field's range, got 1e+39"},
      {R"({"time": -1e39})", "got -1e+39"},
      {R"({"at": [0, 1e39, 0]})", "field `at[1]`: expected a number within the field's range"},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.json);
    // A fresh record per case keeps an earlier value from leaking into the next.
    Numbers n;
    try {
      FromJson(c.json, n, "numbers.json");
      // Reached only when nothing was thrown, so a row that expects an error fails here.
      EXPECT_STREQ(c.error, "");
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      // An empty string is found in every message, so the search above would pass for a good value
      // that threw; this check catches that.
      EXPECT_STRNE(c.error, "");
    }
  }
}

}  // namespace
}  // namespace lg
