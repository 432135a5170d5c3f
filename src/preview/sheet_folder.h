// The folder of a PNG preview: its sheets are drawn into a work folder of
// the job's own inside it (.SHEETS.XXXXXX, locked while the job runs) and
// take their places, named with as many digits as the job's last sheet
// needs, only when the job is whole; the folder then holds that
// job's sheets alone (earlier SHEETnnn.PNG beyond them, of any number of
// digits, are removed; other files stay). A job that fails leaves the
// earlier sheets as they were. A work folder that a killed renderer left
// is removed by the next job into the folder.
//
// The folder itself may be made, never the folders above it, and nothing
// is made among the devices. A sheet's name that is a link is written
// through it, in place, as `cat > SHEET001.PNG` would (platform/pending_file.h).
#pragma once

#include <string>

namespace tv::preview {

struct SheetFolder {
    std::string path;  // the folder
    std::string work;  // the job's work folder in it
    int lock = -1;     // the work folder, open and locked
    int sheets = 0;    // sheets written into the work folder
};

// Makes the folder when it is missing, and the job's work folder in it.
// Throws OutputError ("Cannot create X: reason").
void open_sheet_folder(SheetFolder& folder, const std::string& path);
// The name of sheet `number` in a job of `sheets` (SHEET001.PNG: three
// digits, or as many as the job's last sheet needs, so that the names sort
// in their order), and the path it is written under until the job is whole.
std::string sheet_name(int number, int sheets = 0);
std::string sheet_work_path(const SheetFolder& folder, int number);
// Puts the job's sheets in their places and removes earlier ones beyond
// them. Throws OutputError on a failure.
void settle_sheet_folder(SheetFolder& folder);
// Removes the work folder and what is in it, leaving the folder as it was.
void drop_sheet_folder(SheetFolder& folder) noexcept;

}  // namespace tv::preview
