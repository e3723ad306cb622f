# Writes the checksum of a precompiled header's preprocessed text into <gch>.sum, which the compiler cache
# reads in place of the header itself: the header is not the same file twice, its text is.
file(SHA256 "${PREPROCESSED}" checksum)
file(WRITE "${SUM}.new" "${checksum}\n")
file(COPY_FILE "${SUM}.new" "${SUM}" ONLY_IF_DIFFERENT)
file(REMOVE "${SUM}.new")
