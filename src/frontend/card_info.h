// One row of the almanac table, the text resource "carddata": {"cardInfos": [{"ID", "NAME",
// "COST", "HP", "TIME", "DESC"}, …]}, row i for the plant of card index i. Every field is text
// shown as stored; a missing member stays empty.
#pragma once

#include <string>
#include <vector>

#include "platform/loading/reflect.h"

namespace game {
using namespace lg;

struct CardInfo {
  std::string ID;
  std::string NAME;  // the plant's name as the player reads it
  std::string COST;
  std::string HP;
  std::string TIME;  // seconds, shown with "秒"
  std::string DESC;

  static void Describe(RecordBuilder<CardInfo>& r) {
    r.field("ID", &CardInfo::ID);
    r.field("NAME", &CardInfo::NAME);
    r.field("COST", &CardInfo::COST);
    r.field("HP", &CardInfo::HP);
    r.field("TIME", &CardInfo::TIME);
    r.field("DESC", &CardInfo::DESC);
  }
};

struct CardInfoArray {
  std::vector<CardInfo> cardInfos;

  static void Describe(RecordBuilder<CardInfoArray>& r) {
    r.field("cardInfos", &CardInfoArray::cardInfos);
  }
};

}  // namespace game
