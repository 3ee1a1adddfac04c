# tests of settings keys, threads and locks, HTTP and MD5
