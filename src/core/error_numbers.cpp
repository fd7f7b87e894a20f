/*
 * Maps a C errno value to the program's own file error numbers, several causes sharing one; a
 * value not listed, 0 included, becomes ErrDeviceIO.
 */
#include "core/error_numbers.h"

#include <cerrno>

namespace vorta {

int FileErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT: return ErrFileNotFound;
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR:
    case ENOTDIR:
    case EINVAL:
    case EILSEQ: return ErrBadFileName;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ErrDiskFull;
    case EACCES:
    case EPERM:
    case EROFS: return ErrPermissionDenied;
    default: return ErrDeviceIO;
  }
}

}  // namespace vorta
