#include "inputs.h"

#include <random>
#include <string_view>
#include <vector>

namespace kelu::bench {
namespace {

// Splits a space-separated list of words.
std::vector<std::string_view> words(std::string_view list) {
  std::vector<std::string_view> out;
  while (!list.empty()) {
    std::size_t end = list.find(' ');
    out.push_back(list.substr(0, end));
    list = end == std::string_view::npos ? std::string_view{} : list.substr(end + 1);
  }
  return out;
}

// The characters of a UTF-8 string, each as its own piece.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

// Sentences of words drawn from a vocabulary, lines of about 70 bytes.
std::string prose(std::size_t min_bytes, const std::vector<std::string_view>& vocabulary,
                  const std::vector<std::string_view>& punctuation, std::string_view space) {
  std::mt19937_64 random(20261221);
  std::string out;
  out.reserve(min_bytes + 256);
  std::size_t line = 0;
  while (out.size() < min_bytes) {
    std::size_t before = out.size();
    out += vocabulary[random() % vocabulary.size()];
    if (random() % 8 == 0) out += punctuation[random() % punctuation.size()];
    line += out.size() - before;
    if (line > 70) {
      out += '\n';
      line = 0;
    } else {
      out += space;
    }
  }
  return out;
}

}  // namespace

std::string ascii_heavy_text(std::size_t min_bytes) {
  static const auto vocabulary = words(
      "the of and to in is that for it as with was on be by this are or from at an but not "
      "have which one all were when there can more if out so about what into than them only "
      "return int const auto std::string value index size_t for(;;) {} if(x) else while "
      "nullptr true false #include <vector> // comment buffer length offset café naïve — résumé");
  static const auto punctuation = words(", . ; : ( ) { } = == != -> ::");
  return prose(min_bytes, vocabulary, punctuation, " ");
}

std::string french_text(std::size_t min_bytes) {
  static const auto vocabulary = words(
      "le la les un une des de du et à au aux en dans pour par sur avec sans sous être avoir "
      "été était où très déjà après même là-bas ça français école élève théâtre forêt château "
      "fenêtre hôpital garçon façon leçon reçu noël maïs naïf cœur œuvre sœur élégant "
      "préféré réalité société qualité liberté égalité fraternité côté goût août coût "
      "l’été l’hiver aujourd’hui qu’il jusqu’à « bonjour » Québec Montréal Trois-Rivières "
      "hébergé événement problème système fidèle première dernière lumière rivière");
  static const auto punctuation = words(", . ; : ! ? …");
  return prose(min_bytes, vocabulary, punctuation, " ");
}

std::string japanese_text(std::size_t min_bytes) {
  static const auto vocabulary = characters(
      "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
      "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
      "日本語文字東京都大学生先年月時間人今週会社電話新聞本当仕事自分世界問題最近国家政治経済"
      "気持前後上下左右手足目耳口心力水火木金土天空雨雪花山川海道駅車");
  static const auto punctuation = characters("、。「」・ー！？123");
  return prose(min_bytes, vocabulary, punctuation, "");
}

std::string chinese_text(std::size_t min_bytes) {
  static const auto vocabulary = characters(
      "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之"
      "年过发后作里用道行所然家种事成方多经么去法学如都同现当没动面起看定天分还进好小部其些主样"
      "北京上海中文字编码检测句子首都今天公园散步吧😀𠀀𠀁");
  static const auto punctuation = characters("，。、“”！？：");
  return prose(min_bytes, vocabulary, punctuation, "");
}

}  // namespace kelu::bench
