# help collection build: filled in by the help engine work
