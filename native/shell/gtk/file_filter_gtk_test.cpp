#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include "shell/file_filter.h"

namespace kelu::shell {
namespace {

bool listed(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info);
}

TEST(FileFilter, TheDialogListsAnExtensionInEveryLetterCase) {
  GtkFileFilter* filter = gtk_file_filter_new();
  g_object_ref_sink(filter);
  gtk_file_filter_add_pattern(filter, extension_pattern("txt").c_str());
  for (const char* name : {"notes.txt", "NOTES.TXT", "Notes.Txt"})
    EXPECT_TRUE(listed(filter, name)) << name;
  for (const char* name : {"notes.md", "txt", "notes.txt.bak"})
    EXPECT_FALSE(listed(filter, name)) << name;
  g_object_unref(filter);
}

}  // namespace
}  // namespace kelu::shell
