// The precompiled standard headers are made for this otherwise empty file.
