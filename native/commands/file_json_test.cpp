#include "commands/file_json.h"

#include <gtest/gtest.h>

namespace kelu::commands {
namespace {

using textio::AppError;
using textio::Eol;
using textio::FileStat;
using textio::ReadResult;

std::string dump(const json::Json& value) {
  return json::dump_compact(value);
}

TEST(RecordsJson, FileStatAndReadResultKeepTheirKeyOrder) {
  EXPECT_EQ(dump(to_json(FileStat{})), R"({"exists":false,"mtime":0,"size":0})");
  ReadResult result;
  result.text = base::SharedText(std::string("é\n\""));
  result.encoding = "windows-1252";
  result.eol = Eol::cr;
  result.mixed_eol = true;
  result.stat = {true, 1500, 3};
  result.readonly = true;
  EXPECT_EQ(dump(to_json(result)),
            R"({"text":"é\n\"","encoding":"windows-1252","bom":false,"eol":"cr",)"
            R"("mixed_eol":true,"lossy":false,"stat":{"exists":true,"mtime":1500,"size":3},)"
            R"("readonly":true})");
}

TEST(RecordsJson, AppErrorWritesOnlyTheFieldsItHas) {
  struct Case {
    AppError error;
    const char* json;
  } cases[] = {
      {{.code = "folder", .message = "« a » est un dossier."},
       R"({"code":"folder","message":"« a » est un dossier."})"},
      {{.code = "huge", .message = "m", .size = 1073741825},
       R"({"code":"huge","message":"m","size":1073741825})"},
      {{.code = "huge",
        .message = "« /a » est trop volumineux (1024 Mo) pour KeluText.",
        .size = 1073741825},
       R"({"code":"huge","message":"« /a » est trop volumineux (1024 Mo) pour KeluText.",)"
       R"("size":1073741825})"},
      {{.code = "unmappable", .message = "m", .ch = "😀", .line = 3},
       R"({"code":"unmappable","message":"m","ch":"😀","line":3})"},
      {{.code = "unmappable",
        .message = "Le caractère « ☃ » (ligne 1) n'existe pas dans l'encodage latin1.",
        .ch = "☃",
        .line = 1},
       R"({"code":"unmappable","message":"Le caractère « ☃ » (ligne 1) n'existe pas )"
       R"(dans l'encodage latin1.","ch":"☃","line":1})"},
  };
  for (const auto& c : cases) EXPECT_EQ(dump(to_json(c.error)), c.json);
}

TEST(RecordsJson, EolReadsOnlyTheThreeExactNames) {
  struct Case {
    json::Json value;
    std::optional<Eol> eol;
  } cases[] = {
      {"lf", Eol::lf},        {"crlf", Eol::crlf}, {"cr", Eol::cr},         {"CRLF", std::nullopt},
      {"\r\n", std::nullopt}, {"", std::nullopt},  {nullptr, std::nullopt}, {1, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(eol_from_json(c.value), c.eol) << c.value.dump();
  for (Eol eol : {Eol::lf, Eol::crlf, Eol::cr}) EXPECT_EQ(eol_from_json(to_json(eol)), eol);
}

}  // namespace
}  // namespace kelu::commands
