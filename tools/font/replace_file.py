"""Writes a file as the programs write theirs (pc::Dos::ReplaceFile): the bytes go to a new
temporary file beside it (a random name, created new, never through a link planted there),
are flushed to disk, and the temporary is renamed into place; a failure leaves the old file
whole and no temporary behind. A link at the file's own name is replaced, not followed."""
import os
import tempfile


def replace_file(path, data):
    folder = os.path.dirname(os.path.abspath(path))
    fd, temporary = tempfile.mkstemp(dir=folder, prefix=os.path.basename(path) + ".~")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise
