-- The news line of the home window; a resource update replaces this file.
return "No news: the packaged resources"
