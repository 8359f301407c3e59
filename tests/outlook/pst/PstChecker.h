#pragma once
#include <string>
#include <vector>

// Walks a written .pst and lists every structural fault it finds: header CRCs, page trailers and CRCs,
// B-tree key order and levels, block trailers and CRCs, XBLOCK/subnode references, and allocation-map bits
// against what the blocks and pages really occupy. Empty means the file is sound.
std::vector<std::string> CheckPstStructure(const std::string& path);
