# zncore sources for settings keys, threads and locks, HTTP and MD5.
target_sources(zncore PRIVATE
)
