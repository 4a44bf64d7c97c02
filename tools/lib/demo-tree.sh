# Sourced by the screenshot scripts: the small school tree both windows are pictured on.
# make_demo_tree DIR: three schools, their classes' and administration's "Documents" folders, a
# file in each class folder, and a "Photos" folder that a search for "documents" leaves out.
make_demo_tree() {
  local demo=$1 school class
  for school in Ecole-Nord Ecole-Sud College-Est; do
    for class in CM1 CM2 6e-A; do
      mkdir -p "$demo/$school/Classes/$class/Documents"
      echo x > "$demo/$school/Classes/$class/Documents/consignes.odt"
    done
    mkdir -p "$demo/$school/Administration/Documents" "$demo/$school/Photos"
  done
}
